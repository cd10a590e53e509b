#pragma once
// Small builders for the HUD's widgets in the HUD's look: every widget gets a rect transform
// anchored in its parent (an anchor point such as {0, 1} for the top-left corner, the pivot at the
// same point unless given), so that a builder reads as a layout.
#include <string>

#include "engine/math/Types.h"
#include "engine/render/Canvas2D.h"

#include "engine/ui/Image.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

class HudWidgets {
public:
    // A root object with its own canvas, scaled from 1280 x 720 in expand mode.
    static engine::GameObject& Canvas(const std::string& name, int sortOrder);
    // An empty widget at `position` from the anchor point, of `size`.
    static engine::RectTransform& Place(engine::GameObject& object, engine::GameObject& parent,
                                        engine::Vector2 anchor, engine::Vector2 position,
                                        engine::Vector2 size);
    static engine::GameObject& Empty(engine::GameObject& parent, const std::string& name,
                                     engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);
    // A dark translucent rounded panel that pointers pass through.
    static engine::Image& Panel(engine::GameObject& parent, const std::string& name, engine::Vector2 anchor,
                                engine::Vector2 position, engine::Vector2 size);
    // A filled shape that pointers pass through.
    static engine::Image& Shape(engine::GameObject& parent, const std::string& name, engine::Vector2 anchor,
                                engine::Vector2 position, engine::Vector2 size, engine::Image::Shape shape,
                                const engine::Color& color);
    // White text with the thin dark outline.
    static engine::Text& Label(engine::GameObject& parent, const std::string& name, const std::string& text,
                               engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                               float fontSize,
                               engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
    // A bar that grows from the left, or from the right with `fromEnd`; nothing shows while empty.
    static engine::Image& Bar(engine::GameObject& parent, const std::string& name, engine::Vector2 anchor,
                              engine::Vector2 position, engine::Vector2 size, const engine::Color& fill,
                              bool fromEnd);
};
