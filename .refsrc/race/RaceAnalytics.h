#pragma once
// The one way the race reports to analytics. Game events and screen views go to the game's layer
// (Services::Analytics; with none alive, events fall back to platform::IAnalytics and screen views
// go nowhere), engine events to the engine's own service; Both sends to the two,
// the game's first. Everything sent through here is also told to this engine's taps, so a
// results reporter can list the deliveries of a race.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/CallbackList.h"

struct RaceAnalyticsDelivery {
    enum class Sink { Game, Engine };
    enum class Kind { Event, Screen };
    Sink sink = Sink::Game;
    Kind kind = Kind::Event;
    std::string name;
    std::vector<std::pair<std::string, std::string>> parameters;
};

class RaceAnalytics {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    static void Event(std::string_view name, const Parameters& parameters = {});
    static void EngineEvent(std::string_view name, const Parameters& parameters = {});
    static void Both(std::string_view name, const Parameters& parameters = {});
    static void Screen(std::string_view name);
    // The "RewardedVideo" event of a paid-out placement.
    static void RewardedVideo(std::string_view placement);

    // This engine's listeners to every delivery above.
    static engine::CallbackList<const RaceAnalyticsDelivery&>& Taps();
};
