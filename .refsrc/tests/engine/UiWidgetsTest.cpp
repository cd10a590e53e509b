// Widgets: what an image's fill leaves drawn, word wrapping, and pointers on buttons through the
// hit test (overlap, canvas order, groups, a disabled button covering, two fingers, a finger that
// slides off before lifting).
#include <gtest/gtest.h>

#include <cmath>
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
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

using engine::Vector2;

namespace {

float Area(const std::vector<std::vector<Vector2>>& pieces) {
    float area = 0.0f;
    for (const auto& p : pieces)
        for (std::size_t i = 0; i < p.size(); ++i) {
            const Vector2& a = p[i];
            const Vector2& b = p[(i + 1) % p.size()];
            area += a.x * b.y - b.x * a.y;
        }
    return std::fabs(area) * 0.5f;
}

TEST(ImageFill, TheFillLeavesItsShareOfTheShapeOnTheRightSide) {
    const engine::Rect box(-50, -10, 100, 20);
    using Fill = engine::Image::FillMethod;
    struct Case {
        engine::Image::Shape shape;
        Fill method;
        bool fromEnd;
        float amount;
        float share;  // of the whole area
        Vector2 inside, outside;
    } cases[] = {
        {engine::Image::Shape::Box, Fill::Horizontal, false, 0.25f, 0.25f, {-40, 0}, {0, 0}},
        {engine::Image::Shape::Box, Fill::Horizontal, true, 0.25f, 0.25f, {40, 0}, {0, 0}},
        {engine::Image::Shape::Box, Fill::Vertical, false, 0.5f, 0.5f, {0, -5}, {0, 5}},
        {engine::Image::Shape::Box, Fill::Vertical, true, 0.5f, 0.5f, {0, 5}, {0, -5}},
        {engine::Image::Shape::Box, Fill::Horizontal, false, 0.0f, 0.0f, {1e9f, 1e9f}, {-40, 0}},
        {engine::Image::Shape::Box, Fill::Horizontal, false, 1.5f, 1.0f, {45, 5}, {1e9f, 1e9f}},
    };
    for (const Case& c : cases) {
        engine::Image image;
        image.shape = c.shape;
        image.fillMethod = c.method;
        image.fillFromEnd = c.fromEnd;
        image.fillAmount = c.amount;
        const auto pieces = image.FilledShape(box);
        EXPECT_NEAR(Area(pieces), c.share * 2000.0f, 1.0f) << c.amount;
        auto contains = [&](const Vector2& q) {
            for (const auto& p : pieces) {
                bool in = true;
                for (std::size_t i = 0; i < p.size(); ++i) {
                    const Vector2 a = p[i], b = p[(i + 1) % p.size()];
                    if ((b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x) < 0.0f) in = false;
                }
                if (in) return true;
            }
            return false;
        };
        if (c.inside.x < 1e8f) {
            EXPECT_TRUE(contains(c.inside));
        }
        if (c.outside.x < 1e8f) {
            EXPECT_FALSE(contains(c.outside));
        }
    }
    // A radial fill of a circle sweeps from the top: clockwise a quarter covers the top-right.
    engine::Image dial;
    dial.shape = engine::Image::Shape::Circle;
    dial.fillMethod = Fill::Radial;
    const engine::Rect square(-50, -50, 100, 100);
    const float full = Area(dial.FilledShape(square));
    for (float f : {0.1f, 0.25f, 0.5f, 0.8f}) {
        dial.fillAmount = f;
        EXPECT_NEAR(Area(dial.FilledShape(square)), f * full, full * 0.01f) << f;
    }
    dial.fillAmount = 0.25f;
    for (const auto& p : dial.FilledShape(square))
        for (const Vector2& v : p) EXPECT_TRUE(v.x >= -1e-3f && v.y >= -1e-3f);
}

class Pointers : public testing::Test {
protected:
    Pointers() {
        // The test's fingers are a device of the input system, read after the frame's input resets.
        engine.AddSystem<engine::InputSystem>().AddDevice([this] {
            for (const auto& op : pending) op();
            pending.clear();
        });
        engine.AddSystem<engine::UISystem>();
        engine::Input::state().SetScreenSize(1280, 720);
        canvas = &MakeCanvas(0);
    }

    engine::GameObject& MakeCanvas(int order) {
        engine::GameObject& o = engine::GameObject::Create("Canvas");
        o.AddComponent<engine::Canvas>().sortOrder = order;
        o.AddComponent<engine::CanvasScaler>();
        return o;
    }
    // A button of 200 x 100 units centred at (x, y) on `parent`, counting its clicks.
    engine::Button& MakeButton(engine::GameObject& parent, const char* name, float x, float y) {
        engine::GameObject& o = engine::GameObject::Create(name);
        o.transform().SetParent(&parent.transform());
        auto& rect = o.AddComponent<engine::RectTransform>();
        rect.anchorMin = rect.anchorMax = {0.0f, 0.0f};
        rect.anchoredPosition = {x, y};
        rect.sizeDelta = {200.0f, 100.0f};
        o.AddComponent<engine::Image>();
        auto& button = o.AddComponent<engine::Button>();
        button.onClick.AddListener("count", [this, name] { clicks.push_back(name); });
        engine.StepFrames(1);  // awake and laid out before the first tap
        return button;
    }
    void Touch(int finger, Vector2 at, engine::TouchPhase phase) {
        pending.push_back([=] {
            auto& input = engine::Input::state();
            if (phase == engine::TouchPhase::Began) input.BeginTouch(finger, at);
            input.MoveTouch(finger, at);
            if (phase == engine::TouchPhase::Ended) input.EndTouch(finger);
        });
    }
    void Frame() { engine.Step(); }
    void Tap(Vector2 at, int finger = 0) {
        Touch(finger, at, engine::TouchPhase::Began);
        Frame();
        Touch(finger, at, engine::TouchPhase::Ended);
        Frame();
    }

    engine::Engine engine;
    engine::GameObject* canvas = nullptr;
    std::vector<std::function<void()>> pending;
    std::vector<std::string> clicks;
};

TEST_F(Pointers, TheTopmostWidgetTakesTheTapAndCoversWhatIsBeneath) {
    MakeButton(*canvas, "Back", 300, 300);
    engine::Button& front = MakeButton(*canvas, "Front", 350, 300);  // later sibling: drawn on top
    Tap({390, 300});                                                 // inside both
    Tap({210, 300});                                                 // only Back
    EXPECT_EQ(clicks, (std::vector<std::string>{"Front", "Back"}));

    clicks.clear();
    front.interactable = false;  // still covers
    Tap({390, 300});
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(front.state(), engine::Button::State::Disabled);

    // A canvas of a higher order lies over the first one whatever its hierarchy.
    engine::GameObject& popup = MakeCanvas(5);
    MakeButton(popup, "Popup", 390, 300);
    front.interactable = true;
    Tap({390, 300});
    EXPECT_EQ(clicks, std::vector<std::string>{"Popup"});

    // A group that lets pointers through uncovers what is beneath; one not interactable blocks.
    clicks.clear();
    auto& group = popup.AddComponent<engine::CanvasGroup>();
    group.blocksRaycasts = false;
    Tap({390, 300});
    EXPECT_EQ(clicks, std::vector<std::string>{"Front"});
    group.blocksRaycasts = true;
    group.interactable = false;
    Tap({390, 300});
    EXPECT_EQ(clicks, std::vector<std::string>{"Front"});
}

TEST_F(Pointers, ClicksComeOnReleaseOverTheButtonThatTookThePress) {
    engine::Button& gas = MakeButton(*canvas, "Gas", 1100, 100);
    MakeButton(*canvas, "Brake", 800, 100);

    // A finger that slides off before lifting releases without a click.
    Touch(0, {1100, 100}, engine::TouchPhase::Began);
    Frame();
    EXPECT_EQ(gas.state(), engine::Button::State::Pressed);
    Touch(0, {800, 100}, engine::TouchPhase::Moved);
    Frame();
    Touch(0, {800, 100}, engine::TouchPhase::Ended);
    Frame();
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(gas.state(), engine::Button::State::Normal);

    // Two fingers on two buttons, lifted one after the other.
    Touch(1, {1100, 100}, engine::TouchPhase::Began);
    Touch(2, {800, 100}, engine::TouchPhase::Began);
    Frame();
    Touch(2, {800, 100}, engine::TouchPhase::Ended);
    Frame();
    EXPECT_EQ(clicks, std::vector<std::string>{"Brake"});
    EXPECT_EQ(gas.state(), engine::Button::State::Pressed);
    Touch(1, {1100, 100}, engine::TouchPhase::Ended);
    Frame();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Brake", "Gas"}));

    // The pointer-over question the camera asks.
    Touch(3, {1100, 100}, engine::TouchPhase::Began);
    Frame();
    EXPECT_TRUE(engine::UISystem::Current()->IsPointerOverGameObject(3));
    Touch(4, {600, 600}, engine::TouchPhase::Began);
    Frame();
    EXPECT_FALSE(engine::UISystem::Current()->IsPointerOverGameObject(4));
}

TEST_F(Pointers, AButtonFadesToItsStateColourInRealTime) {
    engine::Button& b = MakeButton(*canvas, "B", 300, 300);
    auto* image = b.gameObject().GetComponent<engine::Image>();
    b.colors.fadeDuration = 0.1f;
    Touch(0, {300, 300}, engine::TouchPhase::Began);
    Frame();
    Frame();  // 1/60 s into the fade... and another
    EXPECT_GT(image->tint.r, b.colors.pressed.r);
    EXPECT_LT(image->tint.r, b.colors.normal.r);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_FLOAT_EQ(image->tint.r, b.colors.pressed.r);
}

}  // namespace
