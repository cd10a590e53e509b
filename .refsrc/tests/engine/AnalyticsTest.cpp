// The engine's own analytics events reach the receiver connected to the engine that raised them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Analytics.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The receiver captures `this`, so a Heard has to outlive the engine it is connected to. An event
// with parameters is kept as its name, a colon and the value of the first parameter only, as in
// "LevelComplete:test_track"; the parameter's key is dropped.
struct Heard {
    std::vector<std::string> names;
    Analytics::Receiver Receiver() {
        return [this](std::string_view name, const Analytics::Parameters& parameters) {
            names.push_back(std::string(name) + (parameters.empty() ? "" : ":" + parameters.front().second));
        };
    }
};

TEST(EngineAnalytics, EventsGoToTheCurrentEnginesReceiverOnly) {
    // Declared outside the inner scope so that it is still alive when the engine there is
    // destroyed with the receiver connected.
    Heard first;
    {
        Engine engine;
        Analytics::CustomEvent("Unheard");  // nothing connected yet
        Analytics::SetReceiver(first.Receiver());
        Analytics::CustomEvent("LevelComplete", {{"LevelName", "test_track"}});
        Analytics::SetReceiver(nullptr);
        Analytics::CustomEvent("AfterDisconnect");
        // Connected again just before the engine goes, so the checks after the scope show that the
        // connection ends with its engine and not because of the nullptr above.
        Analytics::SetReceiver(first.Receiver());
    }
    EXPECT_EQ(first.names, std::vector<std::string>{"LevelComplete:test_track"});

    Analytics::CustomEvent("NoEngine");
    Engine next;
    Analytics::CustomEvent("NewEngine");
    EXPECT_EQ(first.names.size(), 1u) << "a new engine starts with no receiver";
}

TEST(EngineAnalytics, AReceiverWithoutAnEngineIsRefusedAloud) {
    LogCapture log;
    Heard heard;
    Analytics::SetReceiver(heard.Receiver());
    EXPECT_TRUE(
        log.Contains(LogType::Warning,
                     "An analytics receiver was connected with no engine running; it receives nothing."));
    log.Clear();
    Analytics::SetReceiver(nullptr);
    EXPECT_TRUE(log.Entries().empty()) << "disconnecting with no engine is nothing to warn about";
}

}  // namespace
}  // namespace engine
