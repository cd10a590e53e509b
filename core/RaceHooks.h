#pragma once
// What the race in progress tells the components that sit below the race controller (route
// progress, the out-of-bounds volume, later traffic and gates): whether it is paused, which car is
// the player's, how it ends and how it hears that the player left the road. The race controller
// fills these in when it starts; until then (a track scene opened on its own, tests) the defaults
// below apply.
#include <functional>

namespace engine {
class GameObject;
}

namespace Orrindale {

struct RaceHooks {
    // The race is paused (time scale 0 or a revive pending). Unset: paused while time stands.
    static inline std::function<bool()> InPause;
    // The race's player car. Unset: the car that carries the player's input component.
    static inline std::function<bool(const engine::GameObject&)> IsPlayerCar;
    // Runs the race's end-of-race callbacks. Unset: nothing.
    static inline std::function<void()> EndRace;
    // The player's car fell off the road. Unset: nothing.
    static inline std::function<void()> PlayerOutOfBounds;
    // Laps of the race about to be driven.
    static inline int LapsCount = 1;

    static bool Paused();
    static void Reset();
};

}  // namespace Orrindale
