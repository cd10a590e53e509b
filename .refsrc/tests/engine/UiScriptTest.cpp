// Objects by path and the script commands that go through the widgets: press (through the hit
// test, refused when covered or disabled, ending the run when the path names none or several),
// wait, touch and lift, and the UI dump.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIScriptCommands.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITree.h"

using engine::GameObject;
using engine::ObjectPath;

namespace {

// Drives a real engine headlessly: it builds a small canvas of widgets, plays lines of input
// script through the input system, steps frames, then checks what was clicked, logged or dumped.
// The first tests need only an engine and the object tree, since a path is worked out from names,
// siblings and active state. The rest go through UiRig, whose listeners append a widget's path to
// one shared click list, so order and count are checked together. Within a test the widgets come
// first, then Play hands over the script, and only stepping the engine makes it act.
GameObject& Child(GameObject& parent, const char* name) {
    GameObject& o = GameObject::Create(name);
    o.transform().SetParent(&parent.transform());
    return o;
}

// Keeps the order Find returned, so comparisons check the order of the matches as well as which
// objects they are.
std::vector<std::string> Paths(const std::vector<GameObject*>& objects) {
    std::vector<std::string> out;
    out.reserve(objects.size());
    for (const GameObject* o : objects) out.push_back(ObjectPath::Of(*o));
    return out;
}

// An index in the suffix must be in the path too: "Row[0]" does not match a plain "Menu/Row",
// though "Row" matches "Menu/Row[1]". Only a complete index may be left out, so "Menu/Row[1]x" is
// not a "Row".
TEST(ObjectPathTest, SegmentsMatchWholeAndABareNameStandsForEveryIndex) {
    struct Case {
        const char* path;
        const char* suffix;
        bool matches;
    } cases[] = {
        {"Canvas/Pause/Continue", "Continue", true},
        {"Canvas/Pause/Continue", "Pause/Continue", true},
        {"Canvas/Pause/Continue", "Canvas/Pause/Continue", true},
        {"Canvas/Pause/AutoContinue", "Continue", false},  // whole segments only
        {"Canvas/Pause/Continue", "Pause", false},         // a suffix, not a part
        {"Canvas/Pause/Continue", "/Continue", false},
        {"Canvas/Pause/Continue", "", false},
        {"Pause/Continue", "Canvas/Pause/Continue", false},
        {"Menu/Row[1]", "Row", true},
        {"Menu/Row[1]", "Row[1]", true},
        {"Menu/Row[1]", "Row[0]", false},
        {"Menu/Row", "Row[0]", false},
        {"Menu/Row[1]/Label", "Row/Label", true},
        {"Menu/Rows[1]", "Row", false},
        {"Menu/Row[1]x", "Row", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ObjectPath::EndsWith(c.path, c.suffix), c.matches) << c.path << " ~ " << c.suffix;
}

// The tree holds a visible canvas, a root switched off and a root moved out of the scene by
// DontDestroyOnLoad. Find has to search both places and skip what is inactive.
TEST(ObjectPathTest, FindsActiveObjectsOfEveryLoadedSceneAndThePersistentOne) {
    engine::Engine engine;
    GameObject& canvas = GameObject::Create("Canvas");
    GameObject& menu = Child(canvas, "Menu");
    Child(menu, "Continue");
    Child(menu, "Row");
    // Second of three siblings of the same name, so it holds index 1 whether it is shown or not.
    GameObject& hidden = Child(menu, "Row");
    Child(menu, "Row");
    hidden.SetActive(false);
    GameObject& pause = GameObject::Create("Pause");
    Child(pause, "Continue");
    // Only the root is switched off. Its Continue child is still active in itself, so Find must
    // judge by the whole chain of parents.
    pause.SetActive(false);
    GameObject& loading = GameObject::Create("Loading");
    Child(loading, "Tip");
    GameObject::DontDestroyOnLoad(loading);

    // Inactive siblings keep their index: the third row stays "Row[2]" while the second is hidden.
    EXPECT_EQ(Paths(ObjectPath::Find("Row")),
              (std::vector<std::string>{"Canvas/Menu/Row[0]", "Canvas/Menu/Row[2]"}));
    EXPECT_EQ(Paths(ObjectPath::Find("Row[2]")), std::vector<std::string>{"Canvas/Menu/Row[2]"});
    // Naming the exact index does not bring back a hidden object.
    EXPECT_TRUE(ObjectPath::Find("Row[1]").empty());
    // Of, unlike Find, also gives a path for an inactive object.
    EXPECT_EQ(ObjectPath::Of(hidden), "Canvas/Menu/Row[1]");
    EXPECT_EQ(Paths(ObjectPath::Find("Continue")), std::vector<std::string>{"Canvas/Menu/Continue"});
    EXPECT_EQ(Paths(ObjectPath::Find("Tip")), std::vector<std::string>{"Loading/Tip"});
    // Roots sharing a name are siblings too.
    GameObject::Create("Canvas");
    // A second root called Canvas gives the first one an index, so its paths change from
    // "Canvas/..." to "Canvas[0]/..." without the object being touched. The suffix "Menu/Continue"
    // still finds it.
    EXPECT_EQ(Paths(ObjectPath::Find("Menu/Continue")), std::vector<std::string>{"Canvas[0]/Menu/Continue"});
    // Takes effect at once: the next Find sees the child with no frame stepped in between.
    pause.SetActive(true);
    EXPECT_EQ(Paths(ObjectPath::Find("Continue")),
              (std::vector<std::string>{"Canvas[0]/Menu/Continue", "Pause/Continue"}));
}

// An engine with the input and UI systems, a 1280 x 720 screen and a canvas to put widgets on.
struct UiRig {
    UiRig() {
        input = &engine.AddSystem<engine::InputSystem>();
        input->SetScriptHandler(&commands);
        engine.AddSystem<engine::UISystem>();
        // The same size as the scaler's reference, so the scale is 1 and canvas units equal screen
        // pixels. A widget at (300, 300) can then be tapped at 300/1280 and 300/720.
        engine::Input::state().SetScreenSize(1280, 720);
        canvas = &GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::CanvasScaler>();
    }

    // A 200 x 100 widget centred at (x, y) of the 1280 x 720 reference; a button counting clicks.
    GameObject& Widget(const char* name, float x, float y, bool button = true) {
        GameObject& o = Child(*canvas, name);
        auto& rect = o.AddComponent<engine::RectTransform>();
        // With both anchors on the canvas origin, anchoredPosition is an absolute position and
        // sizeDelta the full size.
        rect.anchorMin = rect.anchorMax = {0.0f, 0.0f};
        rect.anchoredPosition = {x, y};
        rect.sizeDelta = {200.0f, 100.0f};
        o.AddComponent<engine::Image>();
        if (button) {
            // The path is fixed when the widget is made. A sibling of the same name added later
            // gives the object an index, but the recorded text stays as it was.
            const std::string path = ObjectPath::Of(o);
            o.AddComponent<engine::Button>().onClick.AddListener("count",
                                                                 [this, path] { clicks.push_back(path); });
        }
        return o;
    }
    // A failed ASSERT returns from Play only, not from the test that called it. The test is marked
    // failed and carries on with no script playing.
    void Play(const std::string& text) {
        std::string error;
        auto script = engine::InputScript::Parse(text, error);
        ASSERT_TRUE(script) << error;
        input->Play(*script);
    }
    // Counts unscaled time and stops early once a quit is requested, so a test of a failing script
    // can give a generous limit without stepping through it.
    void RunFor(double seconds) {
        // The 1e-9 in the loop below absorbs the rounding of summed frame times. Without it, 0.1 s
        // could take seven frames of 1/60 s instead of six.
        const double end = engine.clock.unscaledTime + seconds;
        while (engine.clock.unscaledTime < end - 1e-9 && !engine.quitRequested()) engine.Step();
    }

    engine::Engine engine;  // first: made current before the systems and widgets
    engine::UIScriptCommands commands;
    engine::InputSystem* input = nullptr;
    GameObject* canvas = nullptr;
    std::vector<std::string> clicks;
};

// A fresh rig for each test, so clicks, script state and a requested quit do not carry over.
class ScriptedUi : public testing::Test, public UiRig {};

TEST_F(ScriptedUi, APressClicksOnceThroughTheHitTestOrSaysWhyNot) {
    Widget("Play", 300, 300);
    // Spans x 600 to 800 while Cover spans 620 to 820, so the centre at 700, where a press lands,
    // lies under Cover.
    Widget("Behind", 700, 300);
    Widget("Cover", 720, 300, false);  // a plain image lying over most of Behind
    GameObject& locked = Widget("Locked", 300, 500);
    locked.GetComponent<engine::Button>()->interactable = false;
    GameObject& later = Widget("Later", 900, 500);
    later.SetActive(false);
    // Has to exist before the script runs, since the refusals are logged while frames are stepped.
    engine::LogCapture log;
    // The tap at Play's centre (300, 300 of 1280 x 720) clicks once too: one finger, not a finger
    // and the mouse.
    Play("0 press Play\n0.1 press Behind\n0.2 press Locked\n0.3 press Play\n0.4 tap 0.234375 0.4166667\n");
    RunFor(0.6);
    // Two presses of Play and one tap. The refused presses of Behind and Locked add nothing, nor
    // do they stop the lines after them.
    EXPECT_EQ(clicks, (std::vector<std::string>{"Canvas/Play", "Canvas/Play", "Canvas/Play"}));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "press Behind: covered by Canvas/Cover"));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "press Locked: not interactable"));
    // A covered or disabled widget is only a warning; the run fails when a path names no object or
    // several.
    EXPECT_TRUE(input->scriptFailure().empty());
    EXPECT_FALSE(engine.quitRequested());

    // A press lands at the centre: a turned, scaled button is found where it is drawn.
    auto* rect = later.GetComponent<engine::RectTransform>();
    // Turned and moved while inactive, then shown, so the press has to work from the current
    // rectangle, centred at (1000, 200).
    rect->rotation = 90.0f;
    rect->anchoredPosition = {1000, 200};
    later.SetActive(true);
    Play("0 press Later\n");
    RunFor(0.1);
    // The list already holds the three clicks on Play, so a press that missed shows up as a wrong
    // last entry.
    EXPECT_EQ(clicks.back(), "Canvas/Later");
}

// The cases fail in two ways: a press fails at once when its path has no single active match, and
// a wait fails when its time runs out. The message carries the script's line number, counted from
// 1.
TEST(ScriptedUiRun, APathNamingNoneOrSeveralEndsTheRunAsQuitWould) {
    struct Case {
        const char* script;
        const char* failure;
    } cases[] = {
        {"0 key A\n0.2 press Nowhere\n0.3 key B\n", "input script line 2: press Nowhere: no active object"},
        {"0.1 press Row\n", "input script line 1: press Row: matches Canvas/Row[0], Canvas/Row[1]"},
        {"0 press Hidden\n", "input script line 1: press Hidden: no active object"},
        {"0 wait Hidden 0.5\n0 press Row[0]\n", "input script line 1: Hidden never became pressable"},
        {"0 wait Row[1]/Label\n", "input script line 1: Row[1]/Label never became pressable"},
    };
    for (const Case& c : cases) {
        UiRig rig;  // a quit is for good: each case runs in an engine of its own
        rig.Widget("Row", 300, 300);
        // The second Row gives both an index, which makes the bare name ambiguous while "Row[0]"
        // still names one object.
        rig.Widget("Row", 600, 300);
        rig.Widget("Hidden", 900, 300).SetActive(false);
        rig.Play(c.script);
        // An upper bound. The wait written without a limit has to give up by itself within it, and
        // RunFor returns as soon as the quit is requested.
        rig.RunFor(120.0);
        EXPECT_EQ(rig.input->scriptFailure(), c.failure);
        EXPECT_TRUE(rig.engine.quitRequested()) << c.script;
        EXPECT_TRUE(rig.clicks.empty()) << c.script;
        EXPECT_FALSE(engine::Input::GetKey(engine::KeyCode::B)) << "nothing after the failed line runs";
    }
}

// The gap between lines is kept rather than their absolute times: 0.75 - 0.5 leaves 0.25 s between
// the wait passing and the press, however long the wait took.
TEST_F(ScriptedUi, AWaitHoldsTheLinesAfterItAndTheirTimesRunOnFromWhenItPassed) {
    GameObject& later = Widget("Later", 300, 300);
    later.SetActive(false);
    Play("0.5 wait Later 10\n0.75 press Later\n");
    // Well past the press's own 0.75 s but short of the wait's 10 s limit, so the script is still
    // being held.
    RunFor(2.0);
    EXPECT_TRUE(clicks.empty());
    later.SetActive(true);  // at 2 s: the wait passes, and the press comes a quarter second on
    const double shown = engine.clock.unscaledTime;
    while (clicks.empty() && engine.clock.unscaledTime < shown + 1.0) engine.Step();
    // The loop above also ends after one second without a click, so the count is checked before
    // the timing.
    ASSERT_EQ(clicks.size(), 1u);
    // 0.25 s is 15 frames, and two more are allowed for noticing the widget and completing the
    // press. The tolerance of one frame accepts 16 to 18.
    EXPECT_NEAR(engine.clock.unscaledTime - shown, 0.25 + 2.0 / 60.0, 1.0 / 60.0 + 1e-6);
    EXPECT_TRUE(input->scriptFinished());
}

// The fractions are of the screen: 0.859375 x 1280 = 1100 and 0.1388889 x 720 = 100, the centre of
// Gas. A second touch line for a finger already down moves it; (0.5, 0.5) is (640, 360), well
// outside the button.
TEST_F(ScriptedUi, FingersGoDownMoveAndLiftAndAButtonReleasesWhereverTheyLift) {
    const engine::Button& gas = *Widget("Gas", 1100, 100).GetComponent<engine::Button>();
    Play(
        "0 touch 3 0.859375 0.1388889\n0.2 touch 3 0.5 0.5\n0.4 lift 3\n1 touch 0 0.859375 0.1388889\n1.1 "
        "lift 0\n");
    // Phases of finger 3 with repeats collapsed, so the many frames it rests count as one
    // Stationary and the check does not depend on how many there were.
    std::vector<engine::TouchPhase> phases;
    while (engine.clock.unscaledTime < 1.3) {
        engine.Step();
        for (const engine::Touch& t : engine::Input::state().touches())
            if (t.fingerId == 3 && (phases.empty() || phases.back() != t.phase)) phases.push_back(t.phase);
        // Before the slide at 0.2 s the button must read as pressed in each frame, including the
        // first.
        if (engine.clock.unscaledTime < 0.15) {
            EXPECT_EQ(gas.state(), engine::Button::State::Pressed);
        }
    }
    EXPECT_EQ(phases,
              (std::vector<engine::TouchPhase>{engine::TouchPhase::Began, engine::TouchPhase::Stationary,
                                               engine::TouchPhase::Moved, engine::TouchPhase::Stationary,
                                               engine::TouchPhase::Ended}));
    // Finger 3 slid off before lifting: no click; finger 0 lifted over the button: one.
    EXPECT_EQ(clicks, std::vector<std::string>{"Canvas/Gas"});
}

TEST_F(ScriptedUi, APressFlipsAToggleAndTheDumpShowsTogglesAndSliders) {
    GameObject& sound = Widget("Sound", 300, 300, false);
    auto& toggle = sound.AddComponent<engine::Toggle>();
    GameObject& volume = Widget("Volume", 700, 300, false);
    // Starts at 4 of 10, so that reading 5 afterwards proves the press changed it.
    auto& slider = volume.AddComponent<engine::Slider>();
    slider.maxValue = 10;
    slider.SetValue(4);
    Play("0 press Sound\n0.2 press Volume\n");
    RunFor(0.3);
    EXPECT_TRUE(toggle.isOn());
    EXPECT_FLOAT_EQ(slider.value(), 5.0f);  // a press at the centre sets the middle value
    const nlohmann::ordered_json tree = engine::UITree::Dump();
    const auto& widgets = tree["widgets"];
    // The canvas is an entry too, at index 0, which puts Sound at 1 and Volume at 2.
    ASSERT_EQ(widgets.size(), 3u);
    EXPECT_EQ(widgets[1]["isOn"], true);
    EXPECT_EQ(widgets[1]["pressable"], true);
    EXPECT_EQ(widgets[2]["value"], 5.0);
    EXPECT_FALSE(widgets[2].contains("isOn"));
    toggle.interactable = false;
    // A new dump shows the change without a frame in between; the tree taken earlier is a
    // snapshot.
    EXPECT_EQ(engine::UITree::Dump()["widgets"][1]["pressable"], false);
}

TEST_F(ScriptedUi, TheDumpListsEveryWidgetInDrawingOrderWithItsState) {
    engine::Input::state().SetScreenSize(2560, 1440);  // twice the reference: rects in real pixels
    Widget("Play", 300, 300);
    Widget("Behind", 700, 300);
    Widget("Cover", 720, 300, false);
    // Inactive widgets stay in the dump, marked as such, although Find would skip them.
    GameObject& hidden = Widget("Hidden", 900, 500);
    hidden.SetActive(false);
    GameObject& label = Child(*canvas, "Label");
    label.AddComponent<engine::RectTransform>();
    label.AddComponent<engine::Text>().text = "Score 12";
    // One frame, so that the widgets are awake and laid out at the new screen size.
    engine.Step();
    const nlohmann::ordered_json tree = engine::UITree::Dump();
    EXPECT_EQ(tree["screen"], nlohmann::ordered_json({2560, 1440}));
    EXPECT_DOUBLE_EQ(tree["scale"].get<double>(), 2.0);
    EXPECT_DOUBLE_EQ(tree["timeScale"].get<double>(), 1.0);
    EXPECT_EQ(tree["frame"].get<long>(), engine.clock.frameCount);
    std::vector<std::string> order;
    for (const auto& w : tree["widgets"]) order.push_back(w["path"]);
    // A parent comes before its children, and siblings follow in the order they were added, later
    // ones drawn on top.
    EXPECT_EQ(order, (std::vector<std::string>{"Canvas", "Canvas/Play", "Canvas/Behind", "Canvas/Cover",
                                               "Canvas/Hidden", "Canvas/Label"}));
    const auto& widgets = tree["widgets"];
    // Left and bottom edges in canvas units are 300 - 100 = 200 and 300 - 50 = 250; at scale 2
    // that gives 400, 500 and a size of 400 x 200.
    EXPECT_EQ(widgets[1]["rect"], nlohmann::ordered_json({400, 500, 400, 200}));
    EXPECT_EQ(widgets[1]["components"], nlohmann::ordered_json({"RectTransform", "Image", "Button"}));
    // Pressable is the outcome for a press right now, interactable only the button's own flag.
    // Behind is covered and Hidden inactive, so both are interactable yet not pressable.
    struct Expect {
        int index;
        bool active, pressable;
        const char* state;
    } buttons[] = {{1, true, true, "normal"}, {2, true, false, "normal"}, {4, false, false, "normal"}};
    for (const Expect& e : buttons) {
        const auto& w = widgets[e.index];
        EXPECT_EQ(w["active"], e.active) << w["path"];
        EXPECT_EQ(w["pressable"], e.pressable) << w["path"];
        EXPECT_EQ(w["interactable"], true) << w["path"];
        EXPECT_EQ(w["state"], e.state) << w["path"];
    }
    EXPECT_FALSE(widgets[3].contains("pressable"));  // no button there
    EXPECT_EQ(widgets[5]["text"], "Score 12");
    // An image left at its defaults is completely filled and opaque white.
    EXPECT_EQ(widgets[3]["fill"], 1.0);
    EXPECT_EQ(widgets[3]["color"], nlohmann::ordered_json({1, 1, 1, 1}));
}

}  // namespace
