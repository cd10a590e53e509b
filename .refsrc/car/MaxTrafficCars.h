#pragma once
// How much traffic a race has: a difficulty level and, by its value, the cap on live traffic cars.
// `High` is 5, not 3: the gap is on purpose.
#include <string>

enum class MaxTrafficCars : int {
    None = 0,
    Low = 1,
    Medium = 2,
    High = 5,
};

// The value's name; a value without one (the loading record's initial 10) in decimal.
std::string MaxTrafficCarsName(int traffic);
