/*
 * Drives WindowsController with windows that log their opening and closing, and compares that log,
 * the history and the current window after each action. The fixture builds the windows, wires them
 * to a controller and steps one frame, in which the start screen opens. Tests then call the
 * controller directly or simulate Escape through the shared input state. The history runs bottom
 * first and leaves out the main window, which is what remains when the history is empty. Escape
 * only counts in a frame after the one in which a window opened, hence the steps between opening
 * and going back.
 */
#include "ui/base/WindowsController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "saves/PlayerProfile.h"
#include "saves/Profile.h"

namespace {

using Orrindale::Kestova::Window;
using Orrindale::Kestova::WindowsController;
namespace Saves = Orrindale::Kestova::Saves;

// A window that shows and hides at once and writes down what happened to it.
class LogWindow : public Window {
public:
    // Has to be set before the window is first opened or closed, since both write through it
    // unchecked; MakeWindow does so right after adding the component.
    std::vector<std::string>* log = nullptr;
    // The answer given by BeforeClose; false makes the controller keep this window.
    bool mayClose = true;

    void Open() override {
        gameObject().SetActive(true);
        log->push_back("open " + gameObject().name());
    }
    void Close() override {
        gameObject().SetActive(false);
        log->push_back("close " + gameObject().name());
    }
    bool BeforeClose() override { return mayClose; }
};

class WindowsControllerTest : public ::testing::Test {
protected:
    engine::Engine engine;
    std::vector<std::string> log;
    LogWindow* main = nullptr;
    LogWindow* mode = nullptr;
    LogWindow* event = nullptr;
    LogWindow* category = nullptr;
    LogWindow* track = nullptr;
    // Not assigned to any field of the controller, so the tests can use it as a window that is
    // known only from being passed in.
    LogWindow* settings = nullptr;
    engine::GameObject* back = nullptr;
    WindowsController* controller = nullptr;

    LogWindow* MakeWindow(const char* name) {
        auto& window = engine::GameObject::Create(name).AddComponent<LogWindow>();
        window.log = &log;
        return &window;
    }

    // The scene as the main menu builds it; the first frame opens the screen the profile asks for.
    void Build(bool withMain = true) {
        // Without a main window the controller has nothing to fall back on when the history is
        // empty.
        main = withMain ? MakeWindow("Main") : nullptr;
        mode = MakeWindow("Mode");
        event = MakeWindow("Event");
        category = MakeWindow("Category");
        track = MakeWindow("Track");
        settings = MakeWindow("Settings");
        back = &engine::GameObject::Create("Back");
        auto& object = engine::GameObject::Create("Windows");
        // The object stays inactive while the windows are assigned, so the controller does not
        // come alive with its fields still null.
        object.SetActive(false);
        controller = &object.AddComponent<WindowsController>();
        controller->MainWindow = main;
        controller->ModeWindow = mode;
        controller->EventWindow = event;
        controller->CategoryWindow = category;
        controller->TrackWindow = track;
        controller->BackButton = back;
        object.SetActive(true);
        engine::Engine::Current().Step();  // the fixture's engine, or a case's own
    }

    // Holds Escape down for exactly one step of the fixture's engine and releases it afterwards,
    // so that a second call counts as a new press.
    void PressBack() {
        engine::InputState& input = engine::Input::state();
        input.BeginFrame();
        input.SetKey(engine::KeyCode::Escape, true);
        engine.Step();
        input.BeginFrame();
        input.SetKey(engine::KeyCode::Escape, false);
    }

    // Copies the history into plain pointers, bottom first, so a test can compare it with a list
    // of its own windows.
    std::vector<Window*> History() const {
        std::vector<Window*> windows;
        for (const auto& entry : controller->WindowsHistory) windows.push_back(entry.get());
        return windows;
    }

    // Has to run before Build, whose first frame reads the requested screen. The profile is
    // returned so that a test can see the request being reset.
    std::shared_ptr<Saves::Profile> WithProfile(int screen) {
        auto profile = std::make_shared<Saves::Profile>();
        profile->InitialMainMenuScreen = screen;
        Saves::PlayerProfile::SetCurrentProfile(profile);
        return profile;
    }
};

TEST_F(WindowsControllerTest, WithoutAProfileTheMainWindowOpensDirectlyAndEveryOtherStaysHidden) {
    Build();
    EXPECT_EQ(log, (std::vector<std::string>{"open Main"}));
    EXPECT_EQ(controller->CurrentWindow.get(), main);
    EXPECT_TRUE(History().empty());
    EXPECT_FALSE(mode->gameObject().activeSelf());
    EXPECT_FALSE(settings->gameObject().activeSelf());
    EXPECT_FALSE(back->activeSelf());
}

TEST_F(WindowsControllerTest, StartScreensFollowTheProfileAndResetIt) {
    struct Case {
        int screen;
        std::vector<std::string> history;  // bottom first
        const char* current;
    };
    // Screens 1, 2 and 4 put the windows a player would have come through beneath the target, so
    // going back works from there. The unknown 9 ends at the main window just like 0.
    const Case cases[] = {
        {0, {}, "Main"},
        {1, {"Mode", "Category"}, "Category"},
        {2, {"Mode", "Category", "Track"}, "Track"},
        {3, {"Mode"}, "Mode"},
        {4, {"Mode", "Event"}, "Event"},
        {9, {}, "Main"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // Each case gets an engine of its own, so no windows from the previous case are around.
        // Build steps the current engine for this reason, not the fixture's.
        engine::Engine own;
        log.clear();
        const auto profile = WithProfile(c.screen);
        Build();
        std::vector<std::string> history;
        for (Window* window : History()) history.push_back(window->gameObject().name());
        EXPECT_EQ(history, c.history);
        ASSERT_NE(controller->CurrentWindow.get(), nullptr);
        EXPECT_EQ(controller->CurrentWindow->gameObject().name(), c.current);
        // Screen 2 gives the history Mode, Category, Track but logs only "open Track": the lower
        // entries are recorded without being shown.
        EXPECT_EQ(log,
                  (std::vector<std::string>{std::string("open ") + c.current}));  // only the target opens
        // The request is used up, so the next visit to the menu starts at the main window.
        EXPECT_EQ(profile->InitialMainMenuScreen, 0);
    }
}

TEST_F(WindowsControllerTest, AStartScreenThatIsNotAssignedOpensNothing) {
    // Screen 2 asks for the track window, which is left null below. The controller does not fall
    // back to the main window, yet it still resets the request.
    auto profile = WithProfile(2);
    main = MakeWindow("Main");
    auto& object = engine::GameObject::Create("Windows");
    controller = &object.AddComponent<WindowsController>();
    controller->MainWindow = main;
    engine.Step();
    EXPECT_EQ(controller->CurrentWindow.get(), nullptr);
    EXPECT_TRUE(History().empty());
    EXPECT_EQ(profile->InitialMainMenuScreen, 0);
}

TEST_F(WindowsControllerTest, OpeningTheCurrentWindowChangesNothing) {
    Build();
    controller->OpenWindow(mode);
    log.clear();
    // The second call must neither close and reopen the window nor add it to the history twice, as
    // that would cost an extra press to get back.
    controller->OpenWindow(mode);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(History(), (std::vector<Window*>{mode}));
}

TEST_F(WindowsControllerTest, BackWalksDownTheHistoryToTheMainWindowAndShowsTheBackButtonMeanwhile) {
    Build();
    controller->OpenWindow(mode);
    // Steps past the frame in which the window opened; Escape would be ignored in it.
    engine.Step();
    controller->OpenWindow(category);
    engine.Step();
    EXPECT_TRUE(back->activeSelf());
    log.clear();
    // The history goes from Mode, Category to Mode, and with the next press to empty. The window
    // on top is closed before the one below it opens.
    PressBack();
    EXPECT_EQ(log, (std::vector<std::string>{"close Category", "open Mode"}));
    EXPECT_EQ(History(), (std::vector<Window*>{mode}));
    PressBack();  // the last entry goes: the main window opens
    EXPECT_EQ(controller->CurrentWindow.get(), main);
    EXPECT_TRUE(History().empty());
    // The back button is checked after one more frame, which gives the controller an update with
    // the history already empty.
    engine.Step();
    EXPECT_FALSE(back->activeSelf());
    log.clear();
    PressBack();  // nothing below the main window
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(controller->CurrentWindow.get(), main);
}

TEST_F(WindowsControllerTest, BackInTheFrameAWindowOpenedIsIgnored) {
    Build();
    engine::InputState& input = engine::Input::state();
    input.BeginFrame();
    input.SetKey(engine::KeyCode::Escape, true);
    controller->OpenWindow(mode);  // as a button click does before the frame's updates
    // The key is down and the window has just opened in the same frame. If the press counted, the
    // new window would close before it was ever seen.
    engine.Step();
    EXPECT_EQ(controller->CurrentWindow.get(), mode);
    input.BeginFrame();
    input.SetKey(engine::KeyCode::Escape, false);
    // A new press in a later frame is taken as usual and leads back to the main window.
    PressBack();
    EXPECT_EQ(controller->CurrentWindow.get(), main);
}

TEST_F(WindowsControllerTest, AWindowThatRefusesToCloseStaysWithTheHistoryUnchanged) {
    Build();
    controller->OpenWindow(mode);
    controller->OpenWindow(settings);
    // Set only after opening, because the refusal concerns closing alone. The controller has to
    // ask before it touches the history, or the current window and the top entry would disagree.
    settings->mayClose = false;
    engine.Step();
    log.clear();
    PressBack();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(controller->CurrentWindow.get(), settings);
    EXPECT_EQ(History(), (std::vector<Window*>{mode, settings}));
}

TEST_F(WindowsControllerTest, BackWithNoWindowCurrentDoesNothing) {
    // The first frame has no window to open, so nothing is current and the log stays empty
    // throughout.
    Build(false);
    EXPECT_EQ(controller->CurrentWindow.get(), nullptr);
    PressBack();
    controller->OnBack();  // called directly too, as a second Continue while the window hides would
    EXPECT_EQ(controller->CurrentWindow.get(), nullptr);
    EXPECT_TRUE(log.empty());
}

TEST_F(WindowsControllerTest, BackUntilStopsAtTheWindowOrEmptiesTheHistory) {
    Build();
    for (LogWindow* window : {mode, category, track}) controller->OpenWindow(window);
    log.clear();
    // From Mode, Category, Track only Track is closed and only Mode opened. Category was hidden
    // when Track opened, so it leaves the history without a log entry.
    controller->OnBackUntil(mode);
    EXPECT_EQ(log, (std::vector<std::string>{"close Track", "open Mode"}));
    EXPECT_EQ(History(), (std::vector<Window*>{mode}));

    controller->OpenWindow(category);
    log.clear();
    // With the target nowhere in the history every entry is dropped, and the main window opens as
    // it does after the last ordinary step back.
    controller->OnBackUntil(settings);  // not in the history
    EXPECT_EQ(log, (std::vector<std::string>{"close Category", "open Main"}));
    EXPECT_TRUE(History().empty());
    EXPECT_EQ(controller->CurrentWindow.get(), main);
}

TEST_F(WindowsControllerTest, APendingWindowOpensInTheNextFrame) {
    Build();
    // Only stores the request; the current window does not change until the next step, which also
    // clears the pending field.
    controller->SetPendingWindow(settings);
    EXPECT_EQ(controller->CurrentWindow.get(), main);
    engine.Step();
    EXPECT_EQ(controller->CurrentWindow.get(), settings);
    EXPECT_EQ(controller->PendingWindow.get(), nullptr);
    EXPECT_TRUE(controller->JustOpened);  // so a back key in the same frame's end is not taken
}

TEST_F(WindowsControllerTest, MinWindowsHistoryHidesTheBackButtonUpToThatDepth) {
    Build();
    // The button shows once the history is deeper than this number: one entry is not more than 1,
    // so it stays hidden, and two entries show it.
    controller->MinWindowsHistory = 1;
    controller->OpenWindow(mode);
    engine.Step();
    EXPECT_FALSE(back->activeSelf());
    controller->OpenWindow(category);
    engine.Step();
    EXPECT_TRUE(back->activeSelf());
}

}  // namespace
