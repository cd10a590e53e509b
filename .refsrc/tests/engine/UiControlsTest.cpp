// Toggles and sliders on the hit test: what a tap, a slide and a drag do to their values; masks
// clipping what the hit test sees; scroll views; layout groups and the content-size fitter; drop-downs;
// keyboard and pad navigation.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/NavigationScope.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

using engine::GameObject;
using engine::Vector2;

namespace {

// Touches and keys are not sent to the widgets directly. A helper queues an input change, then
// steps the engine once, and the device set up in the constructor plays the queue back inside that
// frame. A test therefore sees a gesture as a player would make it, one state per frame, and can
// check the outcome as soon as the helper returns.
class Controls : public testing::Test {
protected:
    // The input system is added before the UI system, and the screen size is set before a canvas
    // exists, so the pixel positions used in the tests refer to a 1280 x 720 screen.
    Controls() {
        // The device holds a pointer to the fixture and empties the queue once it has run it, so
        // an input change is applied in one frame only. Without the clear, an old press would
        // begin again on the next step.
        engine.AddSystem<engine::InputSystem>().AddDevice([this] {
            for (const auto& op : pending) op();
            pending.clear();
        });
        engine.AddSystem<engine::UISystem>();
        engine::Input::state().SetScreenSize(1280, 720);
        canvas = &GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }
    // A widget of `size` pixels with its bottom-left corner at `at`, drawn by an image.
    GameObject& Widget(const char* name, Vector2 at, Vector2 size, GameObject* parent = nullptr) {
        GameObject& o = GameObject::Create(name, &(parent ? *parent : *canvas).transform());
        auto& rect = o.AddComponent<engine::RectTransform>();
        // With both anchors and the pivot at the parent's bottom-left corner, the anchored
        // position is simply the distance between the two bottom-left corners, and sizeDelta is
        // the size itself. For a child, `at` is therefore relative to the parent: a mark at 10 in
        // a box at 100 lies at 110 on the screen.
        rect.anchorMin = rect.anchorMax = rect.pivot = {0.0f, 0.0f};
        rect.anchoredPosition = at;
        rect.sizeDelta = size;
        o.AddComponent<engine::Image>();
        return o;
    }
    void Down(int finger, Vector2 at) {
        // The finger and the position are captured by value, since the queued function runs later,
        // from within the step.
        pending.push_back([=] { engine::Input::state().BeginTouch(finger, at); });
        engine.Step();
    }
    void MoveTo(int finger, Vector2 at) {
        pending.push_back([=] { engine::Input::state().MoveTouch(finger, at); });
        engine.Step();
    }
    void Up(int finger, Vector2 at) {
        // The last move and the lift share one frame, so the finger ends at `at` even if it was
        // elsewhere the frame before. Tests use this to slide and let go in one call.
        pending.push_back([=] {
            engine::Input::state().MoveTouch(finger, at);
            engine::Input::state().EndTouch(finger);
        });
        engine.Step();
    }

    engine::Engine engine;
    GameObject* canvas = nullptr;
    // Input changes waiting for the next step, applied in the order they were added. Several can
    // be queued before one step to make them happen in the same frame.
    std::vector<std::function<void()>> pending;
};

TEST_F(Controls, AToggleFlipsOnATapOverItAndShowsItsMark) {
    // The box covers 100 to 180 on both axes and the mark 110 to 170, which leaves a 10 pixel rim
    // where a tap meets the box but not its mark.
    GameObject& box = Widget("Sound", {100, 100}, {80, 80});
    GameObject& mark = Widget("Check", {10, 10}, {60, 60}, &box);
    auto& toggle = box.AddComponent<engine::Toggle>();
    toggle.graphic = mark.GetComponent<engine::Image>();
    std::vector<bool> heard;
    toggle.onValueChanged.AddListener("hear", [&](bool on) { heard.push_back(on); });
    // One frame has to pass before the mark is checked: the toggle starts off, so its graphic must
    // be hidden by then.
    engine.Step();
    EXPECT_FALSE(mark.GetComponent<engine::Image>()->enabled());

    // The rows run in order on one toggle, so `on` is the state carried on from the rows before.
    // The second row presses on the rim at 105 and lifts elsewhere in the box, which still counts
    // as a tap. The last presses outside and lifts inside, which does not: both ends must be over
    // the toggle.
    struct Case {
        const char* what;
        Vector2 down, up;
        bool interactable;
        bool on;  // afterwards
    } cases[] = {
        {"a tap on the mark turns it on", {140, 140}, {140, 140}, true, true},
        {"a tap on the box turns it off", {105, 105}, {170, 110}, true, false},
        {"sliding off before lifting does nothing", {140, 140}, {400, 140}, true, false},
        {"not interactable: nothing", {140, 140}, {140, 140}, false, false},
        {"a tap beside it does nothing", {300, 140}, {140, 140}, true, false},
    };
    int finger = 0;
    for (const Case& c : cases) {
        toggle.interactable = c.interactable;
        // A new finger number for each row keeps a press from being mixed up with the one before
        // it.
        Down(++finger, c.down);
        Up(finger, c.up);
        EXPECT_EQ(toggle.isOn(), c.on) << c.what;
        EXPECT_EQ(mark.GetComponent<engine::Image>()->enabled(), c.on) << c.what;
    }
    // Five gestures but two notifications: the listener hears changes of value, not touches that
    // came to nothing.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    toggle.SetIsOn(true, false);  // quietly
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(Controls, ASliderClampsAndRoundsItsValue) {
    GameObject& o = Widget("Volume", {0, 0}, {100, 20});
    auto& slider = o.AddComponent<engine::Slider>();
    // Halves round away from zero, so 2.5 becomes 3 and -2.5 becomes -3, and the normalised value
    // is taken after rounding: -3 in -5..5 is 2 / 10 = 0.2. An empty range such as 2..2 gives 0
    // instead of dividing by zero, and a value that is not a number ends at the minimum.
    struct Case {
        float min, max;
        bool whole;
        float set, value, normalised;
    } cases[] = {
        {0, 1, false, 0.25f, 0.25f, 0.25f},
        {0, 1, false, -3, 0, 0},
        {0, 1, false, 7, 1, 1},
        {0, 10, true, 2.5f, 3, 0.3f},
        {0, 10, true, -2.5f, 0, 0},
        {0, 10, true, 9.49f, 9, 0.9f},
        {-5, 5, true, -2.5f, -3, 0.2f},
        {0.5f, 3.5f, true, 0.6f, 1, 1.0f / 6.0f},
        {2, 2, false, 5, 2, 0},
        {0, 1, false, std::nanf(""), 0, 0},
    };
    for (const Case& c : cases) {
        slider.minValue = c.min;
        slider.maxValue = c.max;
        slider.wholeNumbers = c.whole;
        // Puts the slider at a known value inside the new range first, without telling listeners.
        // A result then comes from the value under test and not from the row before; for the
        // not-a-number row it also shows that the old 0.123 is not simply kept.
        slider.SetValue(0.123f, false);
        slider.SetValue(c.set);
        EXPECT_FLOAT_EQ(slider.value(), c.value) << c.set << " in " << c.min << ".." << c.max;
        EXPECT_NEAR(slider.normalizedValue(), c.normalised, 1e-6f)
            << c.set << " in " << c.min << ".." << c.max;
    }
}

TEST_F(Controls, ASliderFollowsTheFingerThatTookItUntilItLifts) {
    // The slider spans x 100 to 500, so 4 pixels are one unit of its 0 to 100 range.
    GameObject& o = Widget("Volume", {100, 100}, {400, 40});
    GameObject& fill = Widget("Fill", {0, 0}, {0, 0}, &o);
    GameObject& handle = Widget("Handle", {0, 0}, {20, 40}, &o);
    auto& slider = o.AddComponent<engine::Slider>();
    slider.minValue = 0;
    slider.maxValue = 100;
    slider.wholeNumbers = true;
    slider.fillRect = fill.GetComponent<engine::RectTransform>();
    slider.handleRect = handle.GetComponent<engine::RectTransform>();
    std::vector<float> heard;
    slider.onValueChanged.AddListener("hear", [&](float v) { heard.push_back(v); });
    engine.Step();

    // (200 - 100) / 400 = 0.25, which gives the value 25. The fill and the handle follow through
    // their anchors, as fractions of the parent's width, so they need no pixel sizes here.
    Down(1, {200, 120});  // a quarter along
    EXPECT_FLOAT_EQ(slider.value(), 25);
    EXPECT_FLOAT_EQ(slider.fillRect->anchorMax.x, 0.25f);
    EXPECT_FLOAT_EQ(slider.handleRect->anchorMin.x, 0.25f);
    // This spot would mean 75 if the second finger were obeyed.
    Down(2, {400, 120});  // a second finger does not take it
    EXPECT_FLOAT_EQ(slider.value(), 25);
    // (301 - 100) / 400 = 0.5025, so 50.25 before rounding and 50 after it. The height of 300 is
    // far above the widget and changes nothing.
    MoveTo(1, {301, 300});  // off the widget, still dragging: the x alone counts
    EXPECT_FLOAT_EQ(slider.value(), 50);
    MoveTo(1, {900, 120});
    EXPECT_FLOAT_EQ(slider.value(), 100);
    // The lift carries a move to x = 0, left of the slider, so the value is updated once more,
    // clamped to 0, before the finger lets go.
    Up(1, {0, 120});
    EXPECT_FLOAT_EQ(slider.value(), 0);
    MoveTo(2, {300, 120});  // the second finger never had it
    EXPECT_FLOAT_EQ(slider.value(), 0);
    // One entry per change of value; the second finger's press and move left no trace.
    EXPECT_EQ(heard, (std::vector<float>{25, 50, 100, 0}));

    // Not interactable through a group: no finger moves it.
    o.AddComponent<engine::CanvasGroup>().interactable = false;
    // The finger that held the slider has lifted, so this press would set 50 if it were accepted.
    // The value staying at 0 shows that the group's setting reaches the slider, whose own
    // interactable flag is untouched.
    Down(3, {300, 120});
    Up(3, {300, 120});
    EXPECT_FLOAT_EQ(slider.value(), 0);
}

TEST_F(Controls, AMaskHidesWhatLiesOutsideItFromTheHitTest) {
    Widget("Back", {300, 100}, {100, 100});  // beneath, on the canvas
    // The viewport covers 100 to 300 on both axes. Being created after Back, it and its children
    // lie on top of it.
    GameObject& viewport = Widget("Viewport", {100, 100}, {200, 200});
    auto& mask = viewport.AddComponent<engine::RectMask>();
    Widget("Item", {150, 50}, {100, 100}, &viewport);  // 250..350: half outside
    GameObject& inner = Widget("Inner", {-50, -50}, {100, 100}, &viewport);
    // The inner object still clips its children but is no longer a target itself, so a mask and a
    // hit are shown to be separate things.
    inner.GetComponent<engine::Image>()->raycastTarget = false;
    inner.AddComponent<engine::RectMask>();
    GameObject& deep =
        Widget("Deep", {0, 0}, {100, 100}, &inner);  // 50..150, shown only where both masks overlap
    engine.Step();
    // At (320, 160) the point is inside Item's own rectangle but outside the viewport, so the hit
    // falls through to Back. At (60, 60) Deep is inside the inner mask but outside the outer one,
    // and nothing lies beneath.
    struct Case {
        Vector2 at;
        const char* hit;  // null: nothing
    } cases[] = {
        {{260, 160}, "Item"}, {{320, 160}, "Back"},     {{320, 260}, nullptr},    {{120, 120}, "Deep"},
        {{60, 60}, nullptr},  {{140, 160}, "Viewport"}, {{200, 200}, "Viewport"}, {{160, 90}, nullptr},
    };
    for (const Case& c : cases) {
        engine::Graphic* hit = engine::UISystem::Raycast(c.at);
        EXPECT_EQ(hit ? hit->gameObject().name() : std::string("nothing"), c.hit ? c.hit : "nothing")
            << c.at.x << ", " << c.at.y;
    }
    const auto clip = engine::RectMask::ClipOf(deep);
    ASSERT_TRUE(clip);
    // The viewport spans 100 to 300 and the inner mask 50 to 150, so their overlap runs from 100
    // to 150: 50 pixels each way.
    EXPECT_EQ((std::vector<float>{clip->x, clip->y, clip->width, clip->height}),
              (std::vector<float>{100, 100, 50, 50}));
    EXPECT_FALSE(engine::RectMask::ClipOf(viewport));  // its own mask does not clip it
    // No step is needed after this: the next hit test already ignores the disabled mask, and Item
    // is found in the half that was hidden.
    mask.SetEnabled(false);
    EXPECT_EQ(engine::UISystem::Raycast({320, 160})->gameObject().name(), "Item");
}

TEST_F(Controls, AScrollViewTakesADragPastItsThresholdAndCancelsTheClick) {
    GameObject& view = Widget("View", {100, 100}, {200, 200});
    view.AddComponent<engine::RectMask>();
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    scroll.horizontal = false;
    // Made without the Widget helper, so the content has no image to be hit and keeps the default
    // anchors, which the screen positions below rely on.
    GameObject& content = GameObject::Create("Content", &view.transform());
    auto& contentRect = content.AddComponent<engine::RectTransform>();
    contentRect.sizeDelta = {200, 600};
    scroll.content = &contentRect;
    scroll.SetNormalizedPosition({0, 1});  // the top shown: the content spans y -300 to 300
    // A button at the top of the content (y 200 to 300 on the screen) and a toggle below it.
    GameObject& row = Widget("Row", {0, 500}, {200, 100}, &content);
    auto& button = row.AddComponent<engine::Button>();
    int clicks = 0;
    button.onClick.AddListener("count", [&] { ++clicks; });
    auto& toggle = Widget("Option", {0, 400}, {200, 100}, &content).AddComponent<engine::Toggle>();
    engine.Step();

    // The content is 600 high in a view of 200, so 400 pixels of drag cover the whole range: 40 up
    // takes 1.0 to 0.9. In the fourth row 80 down from 0.9 would reach 1.1 and is held at 1. The
    // jitter moves 6 across and 8 up, 10 pixels in a straight line, and stays a tap.
    struct Case {
        const char* what;
        Vector2 down, move, up;
        int clicks;
        bool toggled;
        float y;  // the normalised position afterwards
    } cases[] = {
        {"a tap clicks", {200, 250}, {200, 250}, {200, 250}, 1, false, 1.0f},
        {"a jitter under the threshold still clicks", {200, 250}, {206, 258}, {200, 256}, 1, false, 1.0f},
        {"a drag scrolls and does not click", {200, 210}, {200, 250}, {200, 250}, 0, false, 0.9f},
        {"back down the same way", {200, 290}, {200, 210}, {200, 250}, 0, false, 1.0f},
        {"a drag past the end stops at it", {200, 150}, {200, 700}, {200, 900}, 0, false, 0.0f},
        {"a drag on the toggle does not flip it", {200, 150}, {200, 120}, {200, 120}, 0, false, 0.975f},
    };
    for (const Case& c : cases) {
        clicks = 0;
        const bool wasOn = toggle.isOn();
        if (std::string(c.what) == "a drag on the toggle does not flip it") {
            // The row before left the content scrolled to its end, with the toggle far above the
            // view. From 0.9, moving 30 down gives 0.9 + 30 / 400 = 0.975. The toggle is then at
            // 110 to 210, so the finger lifts at 120 still over it, and only the drag can have
            // stopped the flip.
            scroll.SetNormalizedPosition({0, 0.9f});  // 40 up: the toggle at 140 to 240 on the screen
        }
        Down(1, c.down);
        MoveTo(1, c.move);
        Up(1, c.up);
        EXPECT_EQ(clicks, c.clicks) << c.what;
        // The toggle is compared with its state before the gesture, so a row does not depend on
        // what earlier rows did to it.
        EXPECT_EQ(toggle.isOn() != wasOn, c.toggled) << c.what;
        EXPECT_NEAR(scroll.normalizedPosition().y, c.y, 1e-5f) << c.what;
        // A press that turned into a drag must also release the button, or it would go on looking
        // pressed.
        EXPECT_EQ(button.state(), engine::Button::State::Normal) << c.what;
    }
}

TEST_F(Controls, LayoutGroupsLineUpTheirChildrenAndAFitterSizesToThem) {
    using engine::TextAnchor;
    // Padding leaves x 110 to 480 and y 140 to 270 for the children. The row needs 50 + 60 + 70 +
    // 2 * 5 = 190 of the 370 pixels, so centred it starts at 110 + 90 = 200 and right-aligned at
    // 290. Shared out, a child gets (370 - 10) / 3 = 120. Columns fill from the top, so the first
    // child sits at 270 - 20 = 250.
    struct Case {
        const char* what;
        bool horizontal;
        TextAnchor alignment;
        bool stretchWidth, stretchHeight;
        std::vector<engine::Rect> expected;  // screen rects of the three children
    } cases[] = {
        // The group at (100, 100), 400 x 200; padding 10 left, 20 right, 30 top, 40 bottom; spacing
        // 5; children of 50 x 20, 60 x 40 and 70 x 30.
        {"a row from the top-left",
         true,
         TextAnchor::UpperLeft,
         false,
         false,
         {{110, 250, 50, 20}, {165, 230, 60, 40}, {230, 240, 70, 30}}},
        {"a row in the middle",
         true,
         TextAnchor::MiddleCenter,
         false,
         false,
         {{200, 195, 50, 20}, {255, 185, 60, 40}, {320, 190, 70, 30}}},
        {"a row at the bottom-right",
         true,
         TextAnchor::LowerRight,
         false,
         false,
         {{290, 140, 50, 20}, {345, 140, 60, 40}, {410, 140, 70, 30}}},
        {"a row sharing the width, stretched high",
         true,
         TextAnchor::UpperLeft,
         true,
         true,
         {{110, 140, 120, 130}, {235, 140, 120, 130}, {360, 140, 120, 130}}},
        {"a column from the top-left",
         false,
         TextAnchor::UpperLeft,
         false,
         false,
         {{110, 250, 50, 20}, {110, 205, 60, 40}, {110, 170, 70, 30}}},
        {"a column centred, stretched wide",
         false,
         TextAnchor::UpperCenter,
         true,
         false,
         {{110, 250, 370, 20}, {110, 205, 370, 40}, {110, 170, 370, 30}}},
    };
    for (const Case& c : cases) {
        GameObject& group = Widget("Group", {100, 100}, {400, 200});
        engine::LayoutGroup* layout = nullptr;
        if (c.horizontal)
            layout = &group.AddComponent<engine::HorizontalLayoutGroup>();
        else
            layout = &group.AddComponent<engine::VerticalLayoutGroup>();
        layout->padding = {10, 20, 30, 40};
        layout->spacing = 5;
        layout->childAlignment = c.alignment;
        layout->controlChildWidth = c.stretchWidth;
        layout->controlChildHeight = c.stretchHeight;
        // All three start at the group's corner, so the positions checked below can only come from
        // the layout. Their order here is their order in the row or column.
        std::vector<GameObject*> children = {&Widget("A", {0, 0}, {50, 20}, &group),
                                             &Widget("B", {0, 0}, {60, 40}, &group),
                                             &Widget("C", {0, 0}, {70, 30}, &group)};
        engine.Step();
        for (size_t i = 0; i < children.size(); ++i) {
            const engine::Rect r = children[i]->GetComponent<engine::RectTransform>()->ScreenRect();
            const engine::Rect& e = c.expected[i];
            EXPECT_EQ((std::vector<float>{r.x, r.y, r.width, r.height}),
                      (std::vector<float>{e.x, e.y, e.width, e.height}))
                << c.what << ", child " << i;
        }
        // The groups share one place and one name, so a finished one is switched off before the
        // next is built.
        group.SetActive(false);
    }

    // A fitter makes a column as tall as its children and padding; an inactive child takes no room.
    GameObject& list = Widget("List", {600, 100}, {200, 10});
    auto& column = list.AddComponent<engine::VerticalLayoutGroup>();
    column.padding = {0, 0, 4, 6};
    column.spacing = 10;
    list.AddComponent<engine::ContentSizeFitter>();
    Widget("A", {0, 0}, {200, 50}, &list);
    Widget("B", {0, 0}, {200, 50}, &list).SetActive(false);
    Widget("C", {0, 0}, {200, 30}, &list);
    engine.Step();
    // The inactive child adds neither its 50 nor a gap; counted in, it would make the list 160
    // high instead of 100. The starting height of 10 plays no part.
    EXPECT_FLOAT_EQ(list.GetComponent<engine::RectTransform>()->Size().y, 4 + 50 + 10 + 30 + 6);
    EXPECT_FLOAT_EQ(column.PreferredSize().x, 200);
}

TEST_F(Controls, ADropdownListLiesAboveEverythingAndATapOutsideClosesIt) {
    GameObject& quality = Widget("Quality", {100, 400}, {200, 50});
    GameObject& caption = Widget("Caption", {0, 0}, {200, 50}, &quality);
    // The caption covers the whole drop-down, so it must let taps through for them to land on the
    // drop-down beneath.
    caption.GetComponent<engine::Image>()->raycastTarget = false;
    auto& dropdown = quality.AddComponent<engine::Dropdown>();
    dropdown.options = {"Low", "Medium", "High"};
    dropdown.captionText = &caption.AddComponent<engine::Text>();
    std::vector<int> heard;
    dropdown.onValueChanged.AddListener("hear", [&](int v) { heard.push_back(v); });
    // A button where the list opens (rows at 350-400, 300-350 and 250-300), and one far away.
    int below = 0, far = 0;
    Widget("Below", {100, 300}, {200, 50}).AddComponent<engine::Button>().onClick.AddListener("count", [&] {
        ++below;
    });
    Widget("Far", {700, 600}, {100, 50}).AddComponent<engine::Button>().onClick.AddListener("count", [&] {
        ++far;
    });
    engine.Step();
    auto tap = [&](Vector2 at, int finger) {
        Down(finger, at);
        Up(finger, at);
    };

    tap({200, 425}, 1);
    ASSERT_TRUE(dropdown.IsExpanded());
    // The list is a separate object named after the drop-down, with one Item for each option.
    EXPECT_EQ(engine::ObjectPath::Find("Quality List/Items/Item").size(), 3u);
    tap({200, 325}, 2);  // the second row, over the Below button
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(dropdown.value(), 1);
    EXPECT_EQ(dropdown.captionText->text, "Medium");
    EXPECT_EQ(below, 0);
    engine.Step();  // the list is gone at the end of the frame
    EXPECT_TRUE(engine::ObjectPath::Find("Quality List").empty());

    tap({200, 425}, 3);
    ASSERT_TRUE(dropdown.IsExpanded());
    tap({750, 625}, 4);  // outside the list: it closes and Far hears nothing
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(far, 0);
    EXPECT_EQ(dropdown.value(), 1);
    engine.Step();
    tap({200, 325}, 5);  // closed: the button beneath is reachable again
    EXPECT_EQ(below, 1);
    // Checked before the direct SetValue calls below. Only the choice of the second row was a
    // change; opening the list and closing it from outside were not.
    EXPECT_EQ(heard, std::vector<int>{1});

    struct Case {
        int set, value;
    } cases[] = {{2, 2}, {7, 2}, {-3, 0}, {1, 1}};
    for (const Case& c : cases) {
        dropdown.SetValue(c.set);
        EXPECT_EQ(dropdown.value(), c.value) << c.set;
        EXPECT_EQ(dropdown.captionText->text, dropdown.options[static_cast<size_t>(c.value)]);
    }
    dropdown.options.clear();
    // With no options there is no valid index left, and -1 says so. Callers must check for it
    // before indexing the options.
    EXPECT_EQ(dropdown.value(), -1);
}

TEST_F(Controls, ADropdownNearTheBottomOpensUpwards) {
    GameObject& o = Widget("Low", {100, 20}, {200, 40});
    auto& dropdown = o.AddComponent<engine::Dropdown>();
    dropdown.options = {"A", "B"};
    engine.Step();
    dropdown.Show();
    // Two rows of 40 need 80 pixels and only 20 are free below, so the list stands on the
    // drop-down's top edge at 60 and reaches 140.
    const auto rows = engine::ObjectPath::Find("Low List/Items");
    ASSERT_EQ(rows.size(), 1u);
    const engine::Rect r = rows[0]->GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_EQ((std::vector<float>{r.x, r.y, r.width, r.height}), (std::vector<float>{100, 60, 200, 80}));
}

TEST_F(Controls, ArrowsAndThePadMoveTheSelectionInTheTopmostWindowAndEnterPresses) {
    std::vector<std::string> clicks;
    GameObject& pause = GameObject::Create("Pause", &canvas->transform());
    pause.AddComponent<engine::NavigationScope>();
    // Buttons are placed by their centres, since the arrow keys go by where they lie. The listener
    // keeps the pointer to the name, not a copy, so names have to be string literals.
    auto button = [&](GameObject& parent, const char* name, Vector2 centre) -> engine::Button& {
        auto& b = Widget(name, centre - Vector2(50, 20), {100, 40}, &parent).AddComponent<engine::Button>();
        b.onClick.AddListener("count", [&clicks, name] { clicks.push_back(name); });
        return b;
    };
    button(pause, "Continue", {640, 400});
    engine::Button& restart = button(pause, "Restart", {640, 300});
    button(pause, "Exit", {640, 200});
    button(pause, "Settings", {840, 320});
    button(*canvas, "Behind", {400, 300});  // outside the window: never selected
    engine.Step();
    using engine::KeyCode;
    // Down in one frame and up in the next, so that pressing the same key twice counts as two
    // presses.
    auto press = [&](KeyCode key) {
        pending.push_back([=] { engine::Input::state().SetKey(key, true); });
        engine.Step();
        pending.push_back([=] { engine::Input::state().SetKey(key, false); });
        engine.Step();
    };
    auto selected = [&]() -> std::string {
        engine::Component* c = engine::UISystem::Current()->selected();
        return c ? c->gameObject().name() : "none";
    };
    // Restart, Exit and Continue form a column, with Settings to the right and nearly level with
    // Restart. Where nothing lies in a direction the selection stays put instead of wrapping
    // round, as with the second Right and the second Down.
    struct Step {
        KeyCode key;
        const char* selected;
    } steps[] = {
        {KeyCode::DownArrow, "Continue"},  // the first key only selects
        {KeyCode::DownArrow, "Restart"},   {KeyCode::RightArrow, "Settings"},
        {KeyCode::RightArrow, "Settings"}, {KeyCode::LeftArrow, "Restart"},
        {KeyCode::DownArrow, "Exit"},      {KeyCode::DownArrow, "Exit"},
        {KeyCode::UpArrow, "Restart"},     {KeyCode::Return, "Restart"},
    };
    for (const Step& s : steps) {
        press(s.key);
        EXPECT_EQ(selected(), s.selected) << static_cast<int>(s.key);
    }
    EXPECT_EQ(clicks, std::vector<std::string>{"Restart"});
    EXPECT_EQ(restart.state(), engine::Button::State::Selected);

    // The pad: the d-pad moves, South presses.
    pending.push_back([] { engine::Input::state().SetPadButton(engine::PadButton::DpadUp, true); });
    engine.Step();
    // The release of the d-pad and the press of South go into the same frame; South then presses
    // Continue, which the d-pad had moved to from Restart.
    pending.push_back([] { engine::Input::state().SetPadButton(engine::PadButton::DpadUp, false); });
    pending.push_back([] { engine::Input::state().SetPadButton(engine::PadButton::South, true); });
    engine.Step();
    pending.push_back([] { engine::Input::state().SetPadButton(engine::PadButton::South, false); });
    engine.Step();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Restart", "Continue"}));

    // A popup on a higher canvas has the keys; closing it gives them back.
    GameObject& popupCanvas = GameObject::Create("Popup Canvas");
    popupCanvas.AddComponent<engine::Canvas>().sortOrder = 10;
    GameObject& popup = GameObject::Create("Popup", &popupCanvas.transform());
    popup.AddComponent<engine::NavigationScope>();
    button(popup, "Yes", {640, 500});
    engine.Step();
    // As in the first window, the first key only selects, so Yes is chosen although nothing lies
    // below it.
    press(KeyCode::DownArrow);
    EXPECT_EQ(selected(), "Yes");
    press(KeyCode::Return);
    EXPECT_EQ(clicks.back(), "Yes");
    popupCanvas.SetActive(false);
    // Continue was selected before the popup came up and is the top of its column, so Up leaves
    // the selection there.
    press(KeyCode::UpArrow);
    EXPECT_EQ(selected(), "Continue");
    EXPECT_EQ(restart.state(), engine::Button::State::Normal);
    pause.SetActive(false);
    // With its window gone the selection is dropped. Behind is still on the canvas, but it is not
    // picked in its place and Return clicks nothing.
    press(KeyCode::Return);
    EXPECT_EQ(selected(), "none");
    EXPECT_EQ(clicks.size(), 3u);
}

}  // namespace

// Six rows of the drop-down's height fit neither under nor over it: the list comes down onto the
// screen, its top row at the screen's top.
TEST_F(Controls, ADropdownListWithNoRoomEitherSideStaysOnTheScreen) {
    // The drop-down covers y 340 to 440, which leaves 340 pixels below and 280 above, while six
    // rows of 100 need 600.
    GameObject& o = Widget("Quality", {100, 340}, {200, 100});
    auto& dropdown = o.AddComponent<engine::Dropdown>();
    dropdown.options = {"A", "B", "C", "D", "E", "F"};
    engine.Step();
    dropdown.Show();
    const auto rows = engine::ObjectPath::Find("Quality List/Items");
    ASSERT_EQ(rows.size(), 1u);
    const engine::Rect r = rows[0]->GetComponent<engine::RectTransform>()->ScreenRect();
    // The top edge is 120 + 600 = 720, the height of the screen; the list covers the drop-down
    // itself.
    EXPECT_EQ((std::vector<float>{r.x, r.y, r.width, r.height}), (std::vector<float>{100, 120, 200, 600}));
}
