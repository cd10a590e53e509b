#pragma once
// Builds widgets in the interface's style (UIStyle): canvases at the reference resolution, dark
// rounded panels, outlined white labels, accent and secondary buttons, the scrim behind a popup.
// Windows, popups, the loading screen and the HUD are put together from these so they look alike.
#include <string>

#include "engine/math/Types.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Orrindale::Kestova {

class UIStyle;

class UIKit {
public:
    // A root object with a canvas (drawn above lower sort orders) scaled from the style's
    // reference resolution in expand mode.
    static engine::GameObject& Canvas(const std::string& name, int sortOrder);
    // A child of `parent` with a rect transform anchored at `anchor` (both anchors), its pivot there
    // too, `offset` from it and `size` big.
    static engine::RectTransform& Place(engine::GameObject& object, engine::GameObject& parent,
                                        engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 size);
    // A child stretched over the whole of `parent`.
    static engine::RectTransform& Stretch(engine::GameObject& object, engine::GameObject& parent);

    static engine::Image& Panel(engine::GameObject& parent, const std::string& name, engine::Vector2 anchor,
                                engine::Vector2 offset, engine::Vector2 size);
    static engine::Image& Scrim(engine::GameObject& parent);
    // White (or `color`) text with the thin dark outline, centred in its rectangle.
    static engine::Text& Label(engine::GameObject& parent, const std::string& name, const std::string& text,
                               float fontSize, engine::Vector2 anchor, engine::Vector2 offset,
                               engine::Vector2 size);
    // The accent button (primary) or a secondary one, at least a touch target high.
    static engine::Button& Button(engine::GameObject& parent, const std::string& name,
                                  const std::string& caption, bool primary, engine::Vector2 anchor,
                                  engine::Vector2 offset, engine::Vector2 size);

    static const UIStyle& Style();
};

}  // namespace Orrindale::Kestova
