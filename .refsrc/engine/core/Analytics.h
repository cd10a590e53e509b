#pragma once
// The engine's own analytics service: custom events with text parameters. The
// application (or a test) connects a receiver to the current engine; with none connected (or no
// engine) events go nowhere, and a new engine starts with none. Separate
// from the game's analytics layer, which has providers of its own.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Analytics {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;
    using Receiver = std::function<void(std::string_view name, const Parameters& parameters)>;

    static void CustomEvent(std::string_view name, const Parameters& parameters = {});
    // Replaces the current engine's receiver; an empty one disconnects.
    static void SetReceiver(Receiver receiver);
};

}  // namespace engine
