#pragma once
// The five upgrade tracks of a car, in the car framework's global namespace. It sits below both the
// car definitions (which tune by it) and the profile (which stores it per car), so that the two
// share one type; the values are written to profile files and never change.
enum class CarTuningType : int { Power = 0, TopSpeed = 1, Control = 2, Braking = 3, Durability = 4 };
