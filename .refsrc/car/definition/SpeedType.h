#pragma once
// The unit speeds are shown in.
enum class SpeedType : int { KPH = 0, MPH = 1 };

// Factor from metres per second to the unit.
float SpeedTypeMultiplier(SpeedType type);
