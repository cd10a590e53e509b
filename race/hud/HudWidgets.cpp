/*
 * Builds the basic pieces of the race screens as game objects with their components already set
 * up. The helpers stack: Place sets the rectangle, Empty creates an object and places it, Shape
 * adds an image, and Panel and Bar refine shapes, while Label adds text to an empty. Each returns
 * a reference to what it made, so callers adjust colours, outlines or tap handling afterwards.
 */
#include "race/hud/HudWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "race/hud/HudStyle.h"
#include "race/hud/PortraitLayout.h"

using engine::GameObject;
using engine::Vector2;

GameObject& HudWidgets::Canvas(const std::string& name, int sortOrder) {
    GameObject& root = GameObject::Create(name);
    root.AddComponent<engine::RectTransform>();
    root.AddComponent<engine::Canvas>().sortOrder = sortOrder;
    auto& scaler = root.AddComponent<engine::CanvasScaler>();
    scaler.referenceResolution = {HudStyle::kReferenceWidth, HudStyle::kReferenceHeight};
    scaler.screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Expand;
    // Attach copies referenceResolution as the landscape reference, so it has to follow the lines
    // that set it.
    PortraitLayout::Attach(scaler);
    return root;
}

// One anchor serves as both anchors and the pivot, so position is the offset between matching
// points of object and parent. With anchor {1, 1} and position {-20, -20} the object's top right
// corner lies 20 units inside the parent's. An existing rectangle is reused, so an object can be
// placed again.
engine::RectTransform& HudWidgets::Place(GameObject& object, GameObject& parent, Vector2 anchor,
                                         Vector2 position, Vector2 size) {
    object.transform().SetParent(&parent.transform());
    auto* rect = object.GetComponent<engine::RectTransform>();
    if (rect == nullptr) rect = &object.AddComponent<engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = anchor;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return *rect;
}

GameObject& HudWidgets::Empty(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                              Vector2 size) {
    GameObject& object = GameObject::Create(name);
    Place(object, parent, anchor, position, size);
    return object;
}

engine::Image& HudWidgets::Panel(GameObject& parent, const std::string& name, Vector2 anchor,
                                 Vector2 position, Vector2 size) {
    engine::Image& image =
        Shape(parent, name, anchor, position, size, engine::Image::Shape::RoundedBox, HudStyle::kPanel);
    image.cornerRadius = HudStyle::kPanelRadius;
    image.outlineWidth = 1.5f;
    image.outlineColor = HudStyle::kPanelEdge;
    return image;
}

engine::Image& HudWidgets::Shape(GameObject& parent, const std::string& name, Vector2 anchor,
                                 Vector2 position, Vector2 size, engine::Image::Shape shape,
                                 const engine::Color& color) {
    GameObject& object = Empty(parent, name, anchor, position, size);
    auto& image = object.AddComponent<engine::Image>();
    image.shape = shape;
    image.color = color;
    // Shapes let taps through by default; a caller that wants them turns this back on.
    image.raycastTarget = false;
    return image;
}

engine::Text& HudWidgets::Label(GameObject& parent, const std::string& name, const std::string& text,
                                Vector2 anchor, Vector2 position, Vector2 size, float fontSize,
                                engine::TextAnchor alignment) {
    GameObject& object = Empty(parent, name, anchor, position, size);
    auto& label = object.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.alignment = alignment;
    label.color = HudStyle::kText;
    label.outline = true;
    label.outlineColor = HudStyle::kTextOutline;
    label.outlineWidth = fontSize >= HudStyle::kNumberSmall ? HudStyle::kOutline : 1.5f;
    return label;
}

engine::Image& HudWidgets::Bar(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                               Vector2 size, const engine::Color& fill, bool fromEnd) {
    // Half the height rounds the ends fully: a bar 10 high gets radius 5.
    const float radius = size.y * 0.5f;
    engine::Image& track = Shape(parent, name, anchor, position, size, engine::Image::Shape::RoundedBox,
                                 engine::Color::Clear());  // no track: an empty bar is not there
    track.cornerRadius = radius;
    engine::Image& bar = Shape(track.gameObject(), "Fill", {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f},
                               engine::Image::Shape::RoundedBox, fill);
    // The fill is created with no size and takes the track's by stretching, so its length is
    // governed by fillAmount alone.
    bar.gameObject().GetComponent<engine::RectTransform>()->StretchToParent();
    bar.cornerRadius = radius;
    bar.fillMethod = engine::Image::FillMethod::Horizontal;
    bar.fillFromEnd = fromEnd;
    bar.fillAmount = 0.0f;
    return bar;
}
