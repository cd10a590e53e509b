// Widget layout: anchors, pivots and size deltas inside a parent, the canvas scaler at the screen
// shapes the game meets, turned and scaled widgets under the pointer, and canvas groups.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

using engine::Rect;
using engine::Vector2;

namespace {

// Builds small widget trees in code and checks the pixel rectangles, hit tests and group states
// that come out. A test makes a canvas with MakeCanvas, hangs widgets below it with Widget, sets
// their fields and asks for the result straight away; no frame has to run in between. Rectangles
// are in screen pixels with y growing upwards from the bottom. The screen size is shared input
// state, so the fixture sets it to 1280 x 720 both before and after each test.
class Layout : public testing::Test {
protected:
    // Members are built before this body and destroyed after the destructor's, so the engine
    // exists during both calls.
    Layout() { Screen(1280, 720); }
    ~Layout() override { Screen(1280, 720); }

    static void Screen(int w, int h) { engine::Input::state().SetScreenSize(w, h); }

    // The scaler keeps its default reference resolution. The cases below show it as 1280 x 720,
    // where one unit is one pixel.
    engine::GameObject& MakeCanvas(
        engine::CanvasScaler::ScreenMatchMode mode = engine::CanvasScaler::ScreenMatchMode::Expand) {
        engine::GameObject& o = engine::GameObject::Create("Canvas");
        o.AddComponent<engine::Canvas>();
        o.AddComponent<engine::RectTransform>();
        auto& scaler = o.AddComponent<engine::CanvasScaler>();
        scaler.screenMatchMode = mode;
        return o;
    }
    // A new widget starts with centred anchors and pivot, so a test that sets only a size gets it
    // in the middle of its parent. The returned reference belongs to the object made here and ends
    // with it.
    engine::RectTransform& Widget(engine::GameObject& parent, const char* name) {
        engine::GameObject& o = engine::GameObject::Create(name);
        o.transform().SetParent(&parent.transform());
        return o.AddComponent<engine::RectTransform>();
    }

    engine::Engine engine;
};

// The tolerance of a thousandth of a pixel takes up float rounding; the text names the failing
// case.
void ExpectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

TEST_F(Layout, AnchorsPivotsAndSizeDeltasPlaceAWidgetInItsParent) {
    engine::GameObject& canvas = MakeCanvas();
    engine::RectTransform& panel = Widget(canvas, "Panel");  // 400 x 200, centred: 440..840, 260..460
    panel.sizeDelta = {400.0f, 200.0f};
    // The anchors pick a span of the parent and the size is added to it; the position then moves
    // the pivot away from the anchors. For the stretched case the span is 400 x 200, so -48 gives
    // 352 x 152, starting 24 in from 440 and 260. For the bottom-left case the pivot lands at 440
    // + 10 = 450 and, being the centre, puts the left edge at 430.
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, position, size;
        Rect screen;
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {590, 335, 100, 50}},
        {"top-right corner, pivot there",
         {1, 1},
         {1, 1},
         {1, 1},
         {-24, -24},
         {120, 120},
         {696, 316, 120, 120}},
        {"bottom-left, pivot at its centre",
         {0, 0},
         {0, 0},
         {0.5f, 0.5f},
         {10, 20},
         {40, 40},
         {430, 260, 40, 40}},
        {"stretched less margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-48, -48}, {464, 284, 352, 152}},
        {"stretched across, a 60 high strip at the top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, 0},
         {0, 60},
         {440, 400, 400, 60}},
        {"half the width from the middle", {0.5f, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, {640, 260, 200, 200}},
    };
    for (const Case& c : cases) {
        // The widgets pile up under one panel without disturbing each other, because a rectangle
        // depends on the parent and not on siblings.
        engine::RectTransform& w = Widget(panel.gameObject(), c.what);
        w.anchorMin = c.anchorMin;
        w.anchorMax = c.anchorMax;
        w.pivot = c.pivot;
        w.anchoredPosition = c.position;
        w.sizeDelta = c.size;
        ExpectRect(w.ScreenRect(), c.screen, c.what);
    }
}

TEST_F(Layout, TheScalerFitsTheReferenceResolutionToEveryScreenShape) {
    using Mode = engine::CanvasScaler::ScreenMatchMode;
    // Each scale comes from two ratios, width / 1280 and height / 720. Expand takes the smaller:
    // 1280 x 576 gives 1 and 0.8, so 0.8. Shrink takes the larger: 720 x 1280 gives 0.5625 and
    // 1.778, so 1.778.
    struct Case {
        int w, h;
        Mode mode;
        // Used by MatchWidthOrHeight only: 0 follows the width, 1 the height. At 0.5 the ratios 2
        // and 1 give √2 and not 1.5, so the blend multiplies rather than averages.
        float match;
        float scale;
    } cases[] = {
        {1280, 720, Mode::Expand, 0, 1.0f},
        {2560, 1440, Mode::Expand, 0, 2.0f},
        {1280, 576, Mode::Expand, 0, 0.8f},     // 20:9 keeps the height
        {720, 1280, Mode::Expand, 0, 0.5625f},  // portrait fits the width
        {720, 1280, Mode::Shrink, 0, 1.0f + 7.0f / 9.0f},
        {2560, 720, Mode::MatchWidthOrHeight, 0, 2.0f},
        {2560, 720, Mode::MatchWidthOrHeight, 1, 1.0f},
        {2560, 720, Mode::MatchWidthOrHeight, 0.5f, std::sqrt(2.0f)},
    };
    for (const Case& c : cases) {
        // ScreenRect takes the size from this shared state while ScaleFactor is handed it as an
        // argument, so both must be given the same numbers.
        Screen(c.w, c.h);
        engine::GameObject& canvas = MakeCanvas(c.mode);
        canvas.GetComponent<engine::CanvasScaler>()->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.GetComponent<engine::Canvas>()->ScaleFactor(
                        {static_cast<float>(c.w), static_cast<float>(c.h)}),
                    c.scale, 1e-5f)
            << c.w << "x" << c.h;
        // A 120-unit button 24 units in from the bottom-right corner stays that far in, in pixels scaled.
        engine::RectTransform& button = Widget(canvas, "Button");
        // With anchors and pivot all in the bottom-right corner, the position is simply the offset
        // of that corner: negative x and positive y lead inwards.
        button.anchorMin = button.anchorMax = button.pivot = {1.0f, 0.0f};
        button.anchoredPosition = {-24.0f, 24.0f};
        button.sizeDelta = {120.0f, 120.0f};
        const Rect r = button.ScreenRect();
        // At 2560 x 1440 the scale is 2, so the right edge is at 2560 - 48 = 2512 and the button
        // is 240 wide.
        EXPECT_NEAR(r.XMax(), c.w - 24.0f * c.scale, 1e-2f);
        EXPECT_NEAR(r.y, 24.0f * c.scale, 1e-2f);
        EXPECT_NEAR(r.width, 120.0f * c.scale, 1e-2f);
        engine::GameObject::Destroy(canvas);
        // The step lets the destruction take effect before the next round makes its own canvas;
        // canvas and button must not be used after it.
        engine.StepFrames(1);
    }
}

TEST_F(Layout, ATurnedAndScaledWidgetIsHitWhereItIsDrawn) {
    engine::GameObject& canvas = MakeCanvas();
    engine::RectTransform& wheel = Widget(canvas, "Wheel");
    wheel.sizeDelta = {200.0f, 40.0f};  // a bar through the screen's centre
    wheel.rotation = 90.0f;             // now upright: 40 wide, 200 tall
    // The centre is at (640, 360). This point is 90 above it, inside the upright bar's half length
    // of 100, while the next one is 90 to the right, beyond its half width of 20. Unturned, the
    // two results would be swapped.
    EXPECT_TRUE(wheel.ContainsScreenPoint({640.0f, 450.0f}));
    EXPECT_FALSE(wheel.ContainsScreenPoint({730.0f, 360.0f}));
    ExpectRect(wheel.ScreenRect(), {620, 260, 40, 200}, "turned");
    wheel.scale = {0.5f, 0.5f};
    EXPECT_FALSE(wheel.ContainsScreenPoint({640.0f, 450.0f}));
    // Halved, the bar ends 50 above the centre at y = 410, so 405 still hits and 450 no longer
    // does.
    EXPECT_TRUE(wheel.ContainsScreenPoint({640.0f, 405.0f}));
    // A child turns with its parent.
    engine::RectTransform& knob = Widget(wheel.gameObject(), "Knob");
    knob.anchorMin = knob.anchorMax = {1.0f, 0.5f};  // the bar's right end, which now points up
    knob.sizeDelta = {10.0f, 10.0f};
    const Rect k = knob.ScreenRect();
    // The right end lies 100 units from the centre, scaled to 50, and the turn of 90 degrees
    // carries it from +x to +y: 360 + 50 = 410.
    EXPECT_NEAR(k.Center().x, 640.0f, 1e-3f);
    EXPECT_NEAR(k.Center().y, 410.0f, 1e-3f);
}

TEST_F(Layout, CanvasGroupsMultiplyAlphaAndLockWhatIsBelowThem) {
    engine::GameObject& canvas = MakeCanvas();
    engine::RectTransform& window = Widget(canvas, "Window");
    engine::RectTransform& button = Widget(window.gameObject(), "Button");
    auto& outer = window.gameObject().AddComponent<engine::CanvasGroup>();
    auto& inner = button.gameObject().AddComponent<engine::CanvasGroup>();
    outer.alpha = 0.5f;
    inner.alpha = 0.5f;
    EXPECT_FLOAT_EQ(engine::CanvasGroup::EffectiveAlpha(button.gameObject()), 0.25f);
    outer.interactable = false;
    // The button's own group is still interactable, but a locked group further up is enough.
    EXPECT_FALSE(engine::CanvasGroup::IsInteractable(button.gameObject()));
    // The climb stops at this group, so neither the outer lock nor the outer alpha reaches the
    // button, and only its own 0.5 is left.
    inner.ignoreParentGroups = true;
    EXPECT_TRUE(engine::CanvasGroup::IsInteractable(button.gameObject()));
    EXPECT_FLOAT_EQ(engine::CanvasGroup::EffectiveAlpha(button.gameObject()), 0.5f);
    // A disabled group is skipped along with its ignoreParentGroups flag, so the outer lock
    // applies again.
    inner.SetEnabled(false);
    EXPECT_FALSE(engine::CanvasGroup::IsInteractable(button.gameObject()));
    outer.blocksRaycasts = false;
    EXPECT_FALSE(engine::CanvasGroup::BlocksRaycasts(button.gameObject()));
}

TEST_F(Layout, AnAnimatorMovesAndFadesWidgets) {
    engine::GameObject& canvas = MakeCanvas();
    engine::RectTransform& popup = Widget(canvas, "Popup");
    // The alpha track writes to this component, so the widget needs one next to its RectTransform.
    popup.gameObject().AddComponent<engine::CanvasGroup>();
    auto clip = std::make_unique<engine::AnimationClip>();
    // A key holds the time first and then the values: two for the position, one for the alpha.
    clip->FromJson({{"length", 1.0},
                    {"tracks",
                     {{{"property", "RectTransform.anchoredPosition"}, {"keys", {{0, 0, -200}, {1, 0, 0}}}},
                      {{"property", "CanvasGroup.alpha"}, {"keys", {{0, 0}, {1, 1}}}}}}});
    // Registered under the path that the controller's state names, before the animator is given
    // that controller.
    engine::Resources::Add<engine::AnimationClip>("tests/ui/popup-show", std::move(clip));
    auto controller = std::make_unique<engine::AnimatorController>();
    controller->FromJson({{"states", {{{"name", "Show"}, {"clip", "tests/ui/popup-show"}}}}});
    auto* c = engine::Resources::Add<engine::AnimatorController>("tests/ui/popup", std::move(controller));
    auto& animator = popup.gameObject().AddComponent<engine::Animator>();
    animator.SetController(c);
    // Stepped by hand, without an engine frame. A quarter of the way from -200 to 0 is -150, and
    // from 0 to 1 is 0.25.
    animator.Step(0.25f);
    EXPECT_FLOAT_EQ(popup.anchoredPosition.y, -150.0f);
    EXPECT_FLOAT_EQ(popup.gameObject().GetComponent<engine::CanvasGroup>()->alpha, 0.25f);
}

}  // namespace
