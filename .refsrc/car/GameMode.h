#pragma once
// The kind of race the menus started: a career race, a custom race bought with a ticket, or a race
// event. `None` is a track scene opened without the menus.
#include <string>

enum class GameMode : int {
    None = 0,
    Carrer = 1,
    Custom = 2,
    Event = 3,
};

// The value's name; a value without one in decimal.
std::string GameModeName(int mode);
