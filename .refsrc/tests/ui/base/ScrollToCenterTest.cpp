#include "ui/base/Utils.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace {

// A canvas of 1280x720 units on a 1280x720 screen: a 400 wide viewport at the left, content of
// `contentWidth`, and one item of 100 whose left edge is `itemLeft` from the content's.
struct Strip {
    engine::ScrollRect* scroll = nullptr;
    engine::RectTransform* item = nullptr;

    Strip(float contentWidth, float itemLeft) {
        auto& canvas = engine::GameObject::Create("Canvas");
        canvas.AddComponent<engine::Canvas>();
        auto& viewport = engine::GameObject::Create("Viewport", &canvas.transform());
        auto& viewportRect = viewport.AddComponent<engine::RectTransform>();
        viewportRect.anchorMin = viewportRect.anchorMax = viewportRect.pivot = {0.0f, 1.0f};
        viewportRect.sizeDelta = {400.0f, 200.0f};
        auto& content = engine::GameObject::Create("Content", &viewport.transform());
        auto& contentRect = content.AddComponent<engine::RectTransform>();
        contentRect.anchorMin = contentRect.anchorMax = contentRect.pivot = {0.0f, 1.0f};
        contentRect.sizeDelta = {contentWidth, 200.0f};
        auto& itemObject = engine::GameObject::Create("Item", &content.transform());
        item = &itemObject.AddComponent<engine::RectTransform>();
        item->anchorMin = item->anchorMax = item->pivot = {0.0f, 1.0f};
        item->anchoredPosition = {itemLeft, 0.0f};
        item->sizeDelta = {100.0f, 200.0f};
        scroll = &viewport.AddComponent<engine::ScrollRect>();
        scroll->content = &contentRect;
        scroll->vertical = false;
    }
};

TEST(ScrollToCenterTest, BringsTheFocusToTheViewportCentreAsFarAsTheContentGoes) {
    engine::Engine engine;
    struct Case {
        float contentWidth;
        float itemLeft;
        float expected;
    };
    const Case cases[] = {
        {1000.0f, 450.0f, 0.5f},   // centre 500: (500 - 200) / 600
        {1000.0f, 150.0f, 0.0f},   // already at the centre with no scroll
        {1000.0f, 0.0f, 0.0f},     // left of the centre: clamped
        {1000.0f, 900.0f, 1.0f},   // the far end
        {1000.0f, 600.0f, 0.75f},  // centre 650: 450 / 600
        {400.0f, 200.0f, 0.0f},    // no wider than the viewport: nothing to scroll
        {300.0f, 100.0f, 0.0f},    // narrower
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.contentWidth << " / " << c.itemLeft);
        Strip strip(c.contentWidth, c.itemLeft);
        // From wherever it was scrolled to: the result must not depend on it.
        strip.scroll->SetNormalizedPosition({0.3f, 0.0f});
        Orrindale::Kestova::UI::Utils::ScrollToCenter(*strip.scroll, *strip.item);
        EXPECT_NEAR(strip.scroll->normalizedPosition().x, c.expected, 1e-4f);
    }
}

}  // namespace
