/*
 * Draws shapes, images and text into an ImGui draw list, for callers whose y axis points up. Begin
 * supplies the list, height, fonts and outline spread; drawing calls append to the list until End
 * drops it, and do nothing while there is none. Coordinates are flipped on their way into the
 * list, so top and bottom swap roles in each rectangle. Text in a rectangle is split into lines,
 * measured and placed one by one, and an outline is made by drawing a line normally and then
 * rewriting the vertices it added.
 */
#include "engine/render/Canvas2D.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/Texture2D.h"

namespace engine {

namespace {
ImU32 ToU32(const Color& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}
ImTextureID TextureId(const Texture2D& t) {
    // The texture object's own address serves as the id, so whatever renders the list has to read
    // it back as a Texture2D pointer. The cast is there because ImGui's handle isn't const.
    return const_cast<Texture2D*>(&t);
}
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
}  // namespace

// fontSizes needs an entry for each font, in ascending order: PickFont indexes both with one
// counter and stops at the first size that is large enough.
void Canvas2D::Begin(ImDrawList* list, float height, std::span<ImFont* const> fonts,
                     std::span<const float> fontSizes, float outlineSpread) {
    list_ = list;
    height_ = height;
    fonts_ = fonts;
    fontSizes_ = fontSizes;
    outlineSpread_ = outlineSpread;
}

void Canvas2D::End() {
    // Fonts and sizes stay set, so MeasureText still reads them after End.
    list_ = nullptr;
}

void Canvas2D::FillRect(const Rect& r, const Color& c, float rounding) {
    if (!list_) return;
    // ImGui wants the upper-left corner first, and with y up that is XMin with YMax.
    list_->AddRectFilled({r.XMin(), FlipY(r.YMax())}, {r.XMax(), FlipY(r.YMin())}, ToU32(c), rounding);
}

void Canvas2D::StrokeRect(const Rect& r, const Color& c, float thickness, float rounding) {
    if (!list_) return;
    list_->AddRect({r.XMin(), FlipY(r.YMax())}, {r.XMax(), FlipY(r.YMin())}, ToU32(c), rounding, 0,
                   thickness);
}

void Canvas2D::FillRectGradient(const Rect& r, const Color& bottom, const Color& top) {
    if (!list_) return;
    ImU32 b = ToU32(bottom), t = ToU32(top);
    // ImGui takes the colours clockwise from the upper left, hence top twice and then bottom
    // twice.
    list_->AddRectFilledMultiColor({r.XMin(), FlipY(r.YMax())}, {r.XMax(), FlipY(r.YMin())}, t, t, b, b);
}

void Canvas2D::Line(const Vector2& a, const Vector2& b, const Color& c, float thickness) {
    if (!list_) return;
    list_->AddLine({a.x, FlipY(a.y)}, {b.x, FlipY(b.y)}, ToU32(c), thickness);
}

void Canvas2D::Polyline(std::span<const Vector2> points, const Color& c, bool closed, float thickness) {
    if (!list_ || points.size() < 2) return;
    std::vector<ImVec2> pts;
    pts.reserve(points.size());
    for (const Vector2& p : points) pts.push_back({p.x, FlipY(p.y)});
    list_->AddPolyline(pts.data(), static_cast<int>(pts.size()), ToU32(c), closed ? ImDrawFlags_Closed : 0,
                       thickness);
}

void Canvas2D::FillConvexPolygon(std::span<const Vector2> points, const Color& c) {
    if (!list_ || points.size() < 3) return;
    std::vector<ImVec2> pts;
    pts.reserve(points.size());
    for (const Vector2& p : points) pts.push_back({p.x, FlipY(p.y)});
    // ImGui's anti-aliased fill wants clockwise points on its y-down screen.
    float area = 0.0f;
    // The shoelace sum is twice the signed area, positive for clockwise points when y runs down.
    // (0,0), (1,0), (0,1) gives +1 and is kept; the reverse order gives −1 and is turned round, so
    // callers may pass either winding.
    for (size_t i = 0; i < pts.size(); ++i) {
        const ImVec2& a = pts[i];
        const ImVec2& b = pts[(i + 1) % pts.size()];
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0.0f) std::reverse(pts.begin(), pts.end());
    list_->AddConvexPolyFilled(pts.data(), static_cast<int>(pts.size()), ToU32(c));
}

void Canvas2D::FillTriangle(const Vector2& a, const Vector2& b, const Vector2& c, const Color& color) {
    const Vector2 pts[3] = {a, b, c};
    FillConvexPolygon(pts, color);
}

void Canvas2D::FillCircle(const Vector2& centre, float radius, const Color& c, int segments) {
    if (!list_) return;
    list_->AddCircleFilled({centre.x, FlipY(centre.y)}, radius, ToU32(c), segments);
}

void Canvas2D::StrokeCircle(const Vector2& centre, float radius, const Color& c, float thickness,
                            int segments) {
    if (!list_) return;
    list_->AddCircle({centre.x, FlipY(centre.y)}, radius, ToU32(c), segments, thickness);
}

void Canvas2D::FillPie(const Vector2& centre, float radius, float fromDegrees, float toDegrees,
                       const Color& c) {
    if (!list_ || radius <= 0.0f) return;
    if (toDegrees < fromDegrees) std::swap(fromDegrees, toDegrees);
    // More than a full turn is cut to one, as overlapping wedges would blend a translucent colour
    // twice.
    float sweep = std::min(toDegrees - fromDegrees, 360.0f);
    if (sweep <= 0.0f) return;
    // Convex wedges of at most 90 degrees; flipping y turns our counter-clockwise angles negative.
    int pieces = static_cast<int>(std::ceil(sweep / 90.0f));
    ImVec2 ctr(centre.x, FlipY(centre.y));
    // A sweep of 200° makes 3 wedges of about 66.7°, each with 12 arc steps of under 6°.
    for (int i = 0; i < pieces; ++i) {
        float a0 = fromDegrees + sweep * static_cast<float>(i) / static_cast<float>(pieces);
        float a1 = fromDegrees + sweep * static_cast<float>(i + 1) / static_cast<float>(pieces);
        int steps = std::max(2, static_cast<int>(std::ceil((a1 - a0) / 6.0f)));
        list_->PathLineTo(ctr);
        // Negating the angles reverses their order, so a1 goes first: the arc then runs clockwise
        // on the y-down screen, as the fill expects. PathFillConvex empties the path, so the next
        // wedge starts afresh.
        list_->PathArcTo(ctr, radius, -a1 * kDegToRad, -a0 * kDegToRad, steps);
        list_->PathFillConvex(ToU32(c));
    }
}

void Canvas2D::DrawImage(const Texture2D& texture, const Rect& r, const Color& tint, const Rect& uv) {
    if (!list_) return;
    // ImGui's first uv is the top-left corner; our textures have v = 0 at the bottom.
    list_->AddImage(TextureId(texture), {r.XMin(), FlipY(r.YMax())}, {r.XMax(), FlipY(r.YMin())},
                    {uv.XMin(), uv.YMax()}, {uv.XMax(), uv.YMin()}, ToU32(tint));
}

void Canvas2D::DrawImageQuad(const Texture2D& texture, const Vector2 corners[4], const Color& tint,
                             const Rect& uv) {
    if (!list_) return;
    auto p = [&](int i) { return ImVec2(corners[i].x, FlipY(corners[i].y)); };
    // The uv order fixes the corner order: bottom-left, top-left, top-right, bottom-right for an
    // upright image.
    list_->AddImageQuad(TextureId(texture), p(0), p(1), p(2), p(3), {uv.XMin(), uv.YMin()},
                        {uv.XMin(), uv.YMax()}, {uv.XMax(), uv.YMax()}, {uv.XMax(), uv.YMin()}, ToU32(tint));
}

// Prefers scaling a larger font down to blowing a smaller one up. With sizes 16, 32 and 64, a
// request for 20 gets the 32 font, and 80 falls back to the last. Without fonts it uses ImGui's
// current one, or null when no context exists.
ImFont* Canvas2D::PickFont(float size) const {
    if (fonts_.empty()) return ImGui::GetCurrentContext() ? ImGui::GetFont() : nullptr;
    for (size_t i = 0; i < fonts_.size(); ++i)
        if (fontSizes_[i] >= size) return fonts_[i];
    return fonts_.back();
}

Vector2 Canvas2D::MeasureText(std::string_view text, float size) const {
    ImFont* font = PickFont(size);
    // Without a font, non-empty text still reports its nominal height, with zero width.
    if (!font || text.empty()) return {0.0f, text.empty() ? 0.0f : size};
    ImVec2 s = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
    return {s.x, s.y};
}

void Canvas2D::Text(const Vector2& position, std::string_view text, float size, const Color& c) {
    if (!list_ || text.empty()) return;
    ImFont* font = PickFont(size);
    if (!font) return;
    Vector2 extent = MeasureText(text, size);
    // position is the text's lower-left corner while ImGui starts at the upper left, so the
    // measured height is added before flipping: text 20 high at y = 100 starts at 120.
    list_->AddText(font, size, {position.x, FlipY(position.y + extent.y)}, ToU32(c), text.data(),
                   text.data() + text.size());
}

// Splits the text at newlines and passes each non-empty line with its lower-left position to the
// callback. Outline and fill both run through here with the same arguments, so they land on the
// same spots.
template <typename LineFn>
void Canvas2D::ForEachLine(const Rect& r, std::string_view text, float size, TextAnchor anchor,
                           LineFn&& line) const {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        lines.push_back(
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    int a = static_cast<int>(anchor);
    // Anchor value 5, for example, gives column 2 and row 1: the right edge, at middle height.
    int column = a % 3;  // 0 left, 1 centre, 2 right
    int row = a / 3;     // 0 lower, 1 middle, 2 upper
    float total = size * static_cast<float>(lines.size());
    // This is the upper edge of the whole block. In a rectangle from y = 0 to 100, two centred
    // lines of size 20 have top = 70 and sit at y = 50 and 30.
    float top = row == 2 ? r.YMax() : row == 1 ? r.Center().y + total * 0.5f : r.YMin() + total;
    for (size_t i = 0; i < lines.size(); ++i) {
        // A blank line draws nothing but still counts in i, so it keeps its height.
        if (lines[i].empty()) continue;
        float w = MeasureText(lines[i], size).x;
        float x = column == 0 ? r.XMin() : column == 1 ? r.Center().x - w * 0.5f : r.XMax() - w;
        float y = top - size * static_cast<float>(i + 1);
        line(Vector2(x, y), lines[i]);
    }
}

void Canvas2D::TextInRect(const Rect& r, std::string_view text, float size, const Color& c,
                          TextAnchor anchor) {
    if (!list_ || text.empty()) return;
    ForEachLine(r, text, size, anchor,
                [&](const Vector2& at, std::string_view line) { Text(at, line, size, c); });
}

void Canvas2D::TextInRect(const Rect& r, std::string_view text, float size, const Color& c, TextAnchor anchor,
                          const Color& outlineColor, float outlineWidth) {
    if (!list_ || text.empty()) return;
    // All outlines go down before any text, so one line's outline can't cover its neighbour's
    // letters.
    if (outlineWidth > 0.0f && outlineColor.a > 0.0f && outlineSpread_ > 0.0f)
        ForEachLine(r, text, size, anchor, [&](const Vector2& at, std::string_view line) {
            OutlineOfLine(at, line, size, outlineColor, outlineWidth);
        });
    TextInRect(r, text, size, c, anchor);
}

void Canvas2D::OutlineOfLine(const Vector2& position, std::string_view text, float size, const Color& c,
                             float outlineWidth) {
    ImFont* font = PickFont(size);
    if (!font || !font->ContainerAtlas || font->FontSize <= 0.0f) return;
    const ImFontAtlas& atlas = *font->ContainerAtlas;
    if (atlas.TexWidth <= 0 || atlas.TexHeight <= 0) return;
    // ImGui lays the glyph quads out exactly as the text's own; each is then widened by the
    // spread and told the width through its u.
    const int first = list_->VtxBuffer.Size;
    // Appends the glyph quads from index first onwards; only these vertices are changed below, and
    // earlier drawing stays as it was.
    Text(position, text, size, c);
    // Text of size 32 from a 16-pixel font gives 2, so an outline 3 screen pixels wide becomes 1.5
    // atlas pixels, and a spread of 4 pushes the quad's edges out by 8 screen pixels.
    const float toScreen = size / font->FontSize;  // screen pixels per atlas pixel
    const float width = std::clamp(outlineWidth / toScreen, 0.0f, outlineSpread_ - 0.5f);
    const float m = outlineSpread_ * toScreen;
    const float du = outlineSpread_ / static_cast<float>(atlas.TexWidth);
    const float dv = outlineSpread_ / static_cast<float>(atlas.TexHeight);
    // All four corners get the same shift, so it carries the width code without changing how much
    // of the atlas a glyph spans.
    const float shift = kOutlineCodeStep * OutlineCode(width);
    // Four corners a glyph, in ImGui's order: top-left, top-right, bottom-right, bottom-left.
    const float sx[4] = {-1, 1, 1, -1}, sy[4] = {-1, -1, 1, 1};
    // Position and uv grow by matching amounts, so the glyph keeps its size and place while its
    // quad shows more of the atlas around it. The loop relies on Text adding four vertices per
    // glyph.
    for (int i = first; i + 3 < list_->VtxBuffer.Size; i += 4)
        for (int k = 0; k < 4; ++k) {
            ImDrawVert& v = list_->VtxBuffer[i + k];
            v.pos.x += sx[k] * m;
            v.pos.y += sy[k] * m;
            v.uv.x += sx[k] * du + shift;
            v.uv.y += sy[k] * dv;
        }
}

void Canvas2D::PushClipRect(const Rect& r) {
    if (!list_) return;
    // The last argument intersects with the current clip, so a nested rectangle can only narrow
    // it.
    list_->PushClipRect({r.XMin(), FlipY(r.YMax())}, {r.XMax(), FlipY(r.YMin())}, true);
}

// Must pair with a PushClipRect under the same Begin, since both are skipped when there is no
// list.
void Canvas2D::PopClipRect() {
    if (list_) list_->PopClipRect();
}

}  // namespace engine
