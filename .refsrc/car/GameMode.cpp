/*
 * Turns a race mode number into its name, falling back to decimal text: 2 gives "Custom", 7 gives
 * "7".
 */
#include "car/GameMode.h"

std::string GameModeName(int mode) {
    switch (static_cast<GameMode>(mode)) {
        case GameMode::None:
            return "None";
        case GameMode::Carrer:
            return "Carrer";
        case GameMode::Custom:
            return "Custom";
        case GameMode::Event:
            return "Event";
    }
    return std::to_string(mode);
}
