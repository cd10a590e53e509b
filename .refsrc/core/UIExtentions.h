/*
 * Changes a graphic's alpha and keeps the rest of its colour, by reading the colour, replacing one
 * component and writing it back through SetColor.
 */
#pragma once
// User-interface graphics: anything with color()/SetColor(Color) (images, texts).
#include <concepts>

#include "engine/math/Types.h"

namespace Orrindale {

template <class G>
concept ColoredGraphic = requires(G& graphic, engine::Color c) {
    { graphic.color() } -> std::convertible_to<engine::Color>;
    graphic.SetColor(c);
};

class UIExtentions {
public:
    template <ColoredGraphic G>
    static void SetAlpha(G& graphic, float alpha) {
        engine::Color c = graphic.color();
        // Stored as given; no clamping happens here.
        c.a = alpha;
        graphic.SetColor(c);
    }
};

}  // namespace Orrindale
