/*
 * Builds the interface's basic widgets in code, styled from the current UIStyle. Canvas makes a
 * root, and the other builders create a child object, position it under a parent with Place or
 * Stretch, then add and style its components. Each returns a reference to what it made so that the
 * caller can adjust it further. Style values are read while a widget is being built, and nothing
 * here applies them again later.
 */
#include "ui/base/UIKit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/base/UIStyle.h"

namespace Orrindale::Kestova {

const UIStyle& UIKit::Style() {
    return UIStyle::Current();
}

engine::GameObject& UIKit::Canvas(const std::string& name, int sortOrder) {
    engine::GameObject& root = engine::GameObject::Create(name);
    root.AddComponent<engine::Canvas>().sortOrder = sortOrder;
    auto& scaler = root.AddComponent<engine::CanvasScaler>();
    scaler.referenceResolution = Style().ReferenceResolution;
    // Expand enlarges the canvas beyond the reference resolution where the screen's shape differs,
    // so a layout made for that resolution is not cropped.
    scaler.screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Expand;
    return root;
}

engine::RectTransform& UIKit::Place(engine::GameObject& object, engine::GameObject& parent,
                                    engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 size) {
    object.transform().SetParent(&parent.transform());
    // Reuses a RectTransform the object already has, so placing an object again moves it instead
    // of adding a second one.
    auto* rect = object.GetComponent<engine::RectTransform>();
    if (rect == nullptr) rect = &object.AddComponent<engine::RectTransform>();
    rect->anchorMin = anchor;
    rect->anchorMax = anchor;
    // With both anchors and the pivot on one point, the offset runs from that point of the parent
    // to the same point of the object, and sizeDelta is the plain size. Anchor x 1 with offset x
    // -20 puts the right edge 20 units inside the parent's right edge.
    rect->pivot = anchor;
    rect->anchoredPosition = offset;
    rect->sizeDelta = size;
    return *rect;
}

engine::RectTransform& UIKit::Stretch(engine::GameObject& object, engine::GameObject& parent) {
    object.transform().SetParent(&parent.transform());
    auto* rect = object.GetComponent<engine::RectTransform>();
    if (rect == nullptr) rect = &object.AddComponent<engine::RectTransform>();
    // Takes its size from the parent, so unlike Place it needs no anchor, offset or size.
    rect->StretchToParent();
    return *rect;
}

engine::Image& UIKit::Panel(engine::GameObject& parent, const std::string& name, engine::Vector2 anchor,
                            engine::Vector2 offset, engine::Vector2 size) {
    const UIStyle& style = Style();
    engine::GameObject& object = engine::GameObject::Create(name);
    Place(object, parent, anchor, offset, size);
    auto& image = object.AddComponent<engine::Image>();
    image.shape = engine::Image::Shape::RoundedBox;
    image.cornerRadius = style.PanelRadius;
    image.color = style.Panel;
    image.outlineWidth = 1.5f;
    image.outlineColor = style.PanelEdge;
    return image;
}

engine::Image& UIKit::Scrim(engine::GameObject& parent) {
    engine::GameObject& object = engine::GameObject::Create("Scrim");
    Stretch(object, parent);
    auto& image = object.AddComponent<engine::Image>();
    image.color = Style().Scrim;  // also takes the taps meant for what lies beneath
    return image;
}

engine::Text& UIKit::Label(engine::GameObject& parent, const std::string& name, const std::string& text,
                           float fontSize, engine::Vector2 anchor, engine::Vector2 offset,
                           engine::Vector2 size) {
    const UIStyle& style = Style();
    engine::GameObject& object = engine::GameObject::Create(name);
    Place(object, parent, anchor, offset, size);
    auto& label = object.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    // The style's normal text colour; callers that need another one, as Button does, overwrite it
    // on the returned label.
    label.color = style.Text;
    label.outline = true;
    label.outlineColor = style.Outline;
    label.outlineWidth = style.OutlineWidth;
    return label;
}

engine::Button& UIKit::Button(engine::GameObject& parent, const std::string& name, const std::string& caption,
                              bool primary, engine::Vector2 anchor, engine::Vector2 offset,
                              engine::Vector2 size) {
    const UIStyle& style = Style();
    engine::GameObject& object = engine::GameObject::Create(name);
    // Raises each side to the smallest size that is comfortable to tap. If TouchTarget were 80, a
    // 200 by 50 request would become 200 by 80. The size is a copy, so the caller's value does not
    // change.
    size.y = std::max(size.y, style.TouchTarget);
    size.x = std::max(size.x, style.TouchTarget);
    Place(object, parent, anchor, offset, size);
    auto& image = object.AddComponent<engine::Image>();
    image.shape = engine::Image::Shape::RoundedBox;
    image.cornerRadius = style.ButtonRadius;
    image.color = primary ? style.Accent : style.Button;
    // A primary button stands out by its accent fill and has no outline; the others get a thin
    // edge.
    image.outlineWidth = primary ? 0.0f : 1.5f;
    image.outlineColor = style.PanelEdge;
    auto& button = object.AddComponent<engine::Button>();
    // Centred with the enlarged size, so the caption's box covers the whole button.
    engine::Text& text = Label(object, "Label", caption, style.BodySize, {0.5f, 0.5f}, {0.0f, 0.0f}, size);
    text.color = primary ? style.AccentText : style.Text;
    return button;
}

}  // namespace Orrindale::Kestova
