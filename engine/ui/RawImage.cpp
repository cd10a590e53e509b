/*
 * Draws a texture as a tinted quad, skipping the work when the tint is fully transparent.
 */
#include "engine/ui/RawImage.h"

#include "engine/render/Canvas2D.h"
#include "engine/render/Texture2D.h"

namespace engine {

void RawImage::Draw(Canvas2D& canvas, const RectTransform::Layout& layout, float alpha) const {
    if (!texture) return;
    const Color tinted = DrawnColor(alpha);
    if (tinted.a <= 0.0f) return;
    const Rect& r = layout.rect;
    // The corners go round the rectangle's edge, not row by row, and each is transformed
    // separately, so rotation survives.
    const Vector2 corners[4] = {layout.toScreen.Apply(r.Min()), layout.toScreen.Apply({r.XMin(), r.YMax()}),
                                layout.toScreen.Apply(r.Max()), layout.toScreen.Apply({r.XMax(), r.YMin()})};
    canvas.DrawImageQuad(*texture, corners, tinted);
}

}  // namespace engine
