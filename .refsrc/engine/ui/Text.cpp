/*
 * Draws a string into the upright screen bounds of its rectangle, converting font size and outline
 * width from units to pixels. Draw measures the scale and bounds first, since Wrap works in pixels
 * and breaks lines against the width of those bounds.
 */
#include "engine/ui/Text.h"

#include <cmath>
#include <sstream>

namespace engine {

// Fills each line greedily, word by word. Runs of spaces shrink to one, and a blank line in the
// text stays as an empty line.
std::vector<std::string> Text::Wrap(const Canvas2D& canvas, const std::string& text, float size,
                                    float width) {
    std::vector<std::string> lines;
    std::istringstream paragraphs(text);
    for (std::string paragraph; std::getline(paragraphs, paragraph);) {
        std::istringstream words(paragraph);
        std::string line;
        for (std::string word; words >> word;) {
            const std::string longer = line.empty() ? word : line + " " + word;
            // A word wider than the whole width stands on a line of its own.
            if (!line.empty() && canvas.MeasureText(longer, size).x > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
        }
        lines.push_back(line);
    }
    // Empty text gives no paragraph, yet the caller still gets one line.
    if (lines.empty()) lines.emplace_back();
    return lines;
}

void Text::Draw(Canvas2D& canvas, const RectTransform::Layout& layout, float alpha) const {
    if (text.empty()) return;
    const Color c = DrawnColor(alpha);
    if (c.a <= 0.0f) return;
    // The determinant is the factor by which areas grow, so its root is the length scale: a
    // uniform scale of 2 has determinant 4 and gives 2. Rotation leaves it unchanged, and the
    // absolute value covers mirrored rectangles.
    const float scale =
        std::sqrt(std::fabs(layout.toScreen.a * layout.toScreen.d - layout.toScreen.b * layout.toScreen.c));
    const float pixels = fontSize * scale;
    // The turned rect's upright bounds.
    const Rect& r = layout.rect;
    // Starts inside out, so the first corner replaces both limits.
    Vector2 lo(1e30f), hi(-1e30f);
    for (const Vector2& corner :
         {r.Min(), r.Max(), Vector2(r.XMin(), r.YMax()), Vector2(r.XMax(), r.YMin())}) {
        const Vector2 p = layout.toScreen.Apply(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    const Rect box = Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
    std::string shown = text;
    if (wrap) {
        shown.clear();
        for (const std::string& line : Wrap(canvas, text, pixels, box.width)) {
            if (!shown.empty()) shown += '\n';
            shown += line;
        }
    }
    if (outline && outlineColor.a > 0.0f) {
        Color edge = outlineColor;
        // The outline fades together with the widget.
        edge.a *= alpha;
        canvas.TextInRect(box, shown, pixels, c, alignment, edge, outlineWidth * scale);
        return;
    }
    canvas.TextInRect(box, shown, pixels, c, alignment);
}

}  // namespace engine
