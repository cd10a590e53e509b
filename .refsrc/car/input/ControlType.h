#pragma once
// The on-screen control schemes. Stored in the settings store as its number.
enum class ControlType : int { Arrows = 0, SteerWheel = 1, Accelerometr = 2 };
