// What the window's events mean for the application: focus changes heard once each, a minimised
// window coming back as a pause of the time away, and the exit code a quit carries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/window/RawInput.h"
#include "engine/window/WindowInput.h"

using namespace engine;

namespace {

class Listener : public Component {
public:
    void OnApplicationFocus(bool focused) override { heard.push_back(focused ? "focus" : "blur"); }
    void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
    std::vector<std::string> heard;
};

class FocusSystem : public System {
public:
    void ApplicationFocus(bool focused) override { heard.push_back(focused); }
    std::vector<bool> heard;
};

}  // namespace

TEST(ApplicationStateTest, FocusChangesAreHeardOncePerChange) {
    Engine engine;
    auto& listener = GameObject::Create("listener").AddComponent<Listener>();
    auto& asleep = GameObject::Create("asleep").AddComponent<Listener>();
    asleep.gameObject().SetActive(false);
    auto& system = engine.AddSystem<FocusSystem>();
    engine.Step();

    RawInput raw;
    for (bool focused : {true, false, false, true, true}) {
        raw.focused = focused;
        ApplyWindowState(raw, engine);
    }
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"blur", "focus"}));
    EXPECT_EQ(system.heard, (std::vector<bool>{false, true}));
    EXPECT_TRUE(asleep.heard.empty());
    EXPECT_TRUE(engine.applicationFocused());
    EXPECT_FALSE(engine.quitRequested());
}

TEST(ApplicationStateTest, AMinimisedWindowComingBackIsASuspendOfTheTimeAway) {
    Engine engine;
    auto& listener = GameObject::Create("listener").AddComponent<Listener>();
    engine.StepFrames(3);
    const Engine::Clock before = engine.clock;

    RawInput raw;
    raw.minimisedSeconds = 42.5;
    ApplyWindowState(raw, engine);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"pause", "resume"}));
    EXPECT_DOUBLE_EQ(engine.clock.unscaledTime, before.unscaledTime + 42.5);
    EXPECT_EQ(engine.clock.time, before.time);
    EXPECT_EQ(engine.clock.runTime, before.runTime);

    // A poll without time away pauses nothing.
    raw.BeginPoll();
    EXPECT_EQ(raw.minimisedSeconds, 0.0);
    ApplyWindowState(raw, engine);
    EXPECT_EQ(listener.heard.size(), 2u);
}

TEST(ApplicationStateTest, AQuitKeepsTheFirstErrorCode) {
    struct Case {
        std::vector<int> requests;
        int exitCode;
    };
    const std::vector<Case> cases = {
        {{}, 0},     {{0}, 0},
        {{1}, 1},    {{0, 1}, 1},  // a normal quit turned into an error quit by what follows in the frame
        {{1, 0}, 1},               // a closed window after a start-up error stays an error
        {{1, 3}, 1},
    };
    for (const Case& c : cases) {
        Engine engine;
        for (int code : c.requests) engine.RequestQuit(code);
        EXPECT_EQ(engine.quitRequested(), !c.requests.empty());
        EXPECT_EQ(engine.exitCode(), c.exitCode) << c.requests.size() << " requests";
    }
    // A closed window is a normal quit.
    Engine engine;
    RawInput raw;
    raw.quitRequested = true;
    ApplyWindowState(raw, engine);
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_EQ(engine.exitCode(), 0);
}
