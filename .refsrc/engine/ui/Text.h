#pragma once
// A text widget: a size in units (scaled with the canvas), a colour, one of nine alignments in its
// rectangle, wrapping at word breaks to the rectangle's width, and an optional outline drawn round
// the glyphs. Upright only: a turned text is drawn level at its turned rectangle's bounds.
#include <string>
#include <vector>

#include "engine/render/Canvas2D.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
    ENGINE_COMPONENT(Text)
public:
    std::string text;
    float fontSize = 22.0f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = false;
    bool outline = false;
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.75f};
    float outlineWidth = 1.5f;  // units

    Text() { raycastTarget = false; }

    // The lines the text is drawn in at a width of `width` pixels and `size` pixels per line.
    static std::vector<std::string> Wrap(const Canvas2D& canvas, const std::string& text, float size,
                                         float width);

    void Draw(Canvas2D& canvas, const RectTransform::Layout& layout, float alpha) const override;
};

}  // namespace engine
