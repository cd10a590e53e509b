#pragma once
// What route progress needs from the race around it: whether the race is paused, which car is the
// player's, how the race ends, the lap count of the race being driven, and the engine's built-in
// analytics. The race controller and the analytics layer fill these in when they start; until
// then (a track scene opened on its own, tests) the defaults below apply.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
}

struct RaceHooks {
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    // The race is paused (time scale 0 or a revive pending). Unset: paused while time stands.
    static inline std::function<bool()> InPause;
    // The race's player car. Unset: no car is.
    static inline std::function<bool(const engine::GameObject&)> IsPlayerCar;
    // Runs the race's end when the player's car finishes. Unset: nothing.
    static inline std::function<void()> EndRace;
    // The engine's built-in analytics custom event. Unset: nothing is sent.
    static inline std::function<void(std::string_view name, const Parameters&)> SendCustomEvent;
    // Laps of the race about to be driven.
    static inline int LapsCount = 1;

    static bool Paused();
    static void Reset();
};
