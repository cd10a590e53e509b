#pragma once
// 2D drawing in engine screen space (pixels, origin bottom-left, y up), over the 3D frame. Angles
// are degrees, counter-clockwise from +x. Textures are sampled with uv (0, 0) at their
// bottom-left, like the 3D materials.
#include <cmath>
#include <span>
#include <string_view>

#include "engine/math/Rect.h"
#include "engine/math/Types.h"

struct ImDrawList;
struct ImFont;

namespace engine {

class Texture2D;

enum class TextAnchor {
    LowerLeft,
    LowerCenter,
    LowerRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    UpperLeft,
    UpperCenter,
    UpperRight,
};

class Canvas2D {
public:
    Canvas2D() = default;
    // Draws into `list` for a screen `height` pixels tall; `fonts` sorted by size ascending.
    // `outlineSpread`: the fonts' atlas holds in its red channel how near each texel lies to ink,
    // out to that many atlas pixels (see OutlineCode); 0: no outlines are drawn.
    void Begin(ImDrawList* list, float height, std::span<ImFont* const> fonts,
               std::span<const float> fontSizes, float outlineSpread = 0.0f);
    void End();
    bool active() const { return list_ != nullptr; }
    float height() const { return height_; }

    void FillRect(const Rect& r, const Color& c, float rounding = 0.0f);
    void StrokeRect(const Rect& r, const Color& c, float thickness = 1.0f, float rounding = 0.0f);
    // Vertical gradient from the bottom colour to the top colour.
    void FillRectGradient(const Rect& r, const Color& bottom, const Color& top);
    void Line(const Vector2& a, const Vector2& b, const Color& c, float thickness = 1.0f);
    void Polyline(std::span<const Vector2> points, const Color& c, bool closed, float thickness = 1.0f);
    void FillConvexPolygon(std::span<const Vector2> points, const Color& c);
    void FillTriangle(const Vector2& a, const Vector2& b, const Vector2& c, const Color& color);
    void FillCircle(const Vector2& centre, float radius, const Color& c, int segments = 0);
    void StrokeCircle(const Vector2& centre, float radius, const Color& c, float thickness = 1.0f,
                      int segments = 0);
    // A pie slice between two angles; radial fill amounts of images use this.
    void FillPie(const Vector2& centre, float radius, float fromDegrees, float toDegrees, const Color& c);
    // `uv` picks the part of the texture (0..1, bottom-left origin).
    void DrawImage(const Texture2D& texture, const Rect& r, const Color& tint = Color::White(),
                   const Rect& uv = Rect(0, 0, 1, 1));
    // A quad with four screen corners (bottom-left, top-left, top-right, bottom-right): rotated
    // images.
    void DrawImageQuad(const Texture2D& texture, const Vector2 corners[4], const Color& tint = Color::White(),
                       const Rect& uv = Rect(0, 0, 1, 1));

    // Size in pixels of one line of text at `size` pixels; lines split at '\n'.
    Vector2 MeasureText(std::string_view text, float size) const;
    // Text whose box's bottom-left corner is at `position`.
    void Text(const Vector2& position, std::string_view text, float size, const Color& c);
    // Text placed in a rect by the anchor; lines are aligned the same way.
    void TextInRect(const Rect& r, std::string_view text, float size, const Color& c,
                    TextAnchor anchor = TextAnchor::MiddleCenter);
    // The same with an outline `outlineWidth` pixels wide round the glyphs, under the text: one
    // more quad a glyph, whatever the width (up to the spread less half a pixel, in atlas pixels).
    void TextInRect(const Rect& r, std::string_view text, float size, const Color& c, TextAnchor anchor,
                    const Color& outlineColor, float outlineWidth);

    // An outline quad's texture u carries its width: u + kOutlineCodeStep × code, code = 1 +
    // the width in eighths of an atlas pixel; plain quads keep u in 0..1 (code 0). The UI shader
    // takes it apart again: code = floor((u + 1.5) / kOutlineCodeStep).
    static constexpr float kOutlineCodeStep = 4.0f;
    static float OutlineCode(float widthAtlasPixels) { return 1.0f + std::round(widthAtlasPixels * 8.0f); }

    // Later drawing is clipped to the rect (intersected with the current clip).
    void PushClipRect(const Rect& r);
    void PopClipRect();

private:
    float FlipY(float y) const { return height_ - y; }
    ImFont* PickFont(float size) const;
    // Calls `line(position, text)` for each line of `text` placed in `r` by `anchor`.
    template <typename LineFn>
    void ForEachLine(const Rect& r, std::string_view text, float size, TextAnchor anchor,
                     LineFn&& line) const;
    void OutlineOfLine(const Vector2& position, std::string_view text, float size, const Color& c,
                       float outlineWidth);

    ImDrawList* list_ = nullptr;
    float height_ = 0.0f;
    std::span<ImFont* const> fonts_;
    std::span<const float> fontSizes_;
    float outlineSpread_ = 0.0f;
};

}  // namespace engine
