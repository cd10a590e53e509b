#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Canvas2D.h"

namespace engine {

namespace {

using Polygon = std::vector<Vector2>;
constexpr float kPi = 3.14159265358979f;

// Keeps the part of a convex polygon on the left of the directed line a -> b.
Polygon ClipLeftOf(const Polygon& poly, const Vector2& a, const Vector2& b) {
    Polygon out;
    auto side = [&](const Vector2& p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vector2& p = poly[i];
        const Vector2& q = poly[(i + 1) % poly.size()];
        const float sp = side(p), sq = side(q);
        if (sp >= 0.0f) out.push_back(p);
        if ((sp >= 0.0f) != (sq >= 0.0f)) out.push_back(p + (q - p) * (sp / (sp - sq)));
    }
    return out;
}

// Points round an ellipse inscribed in r, counter-clockwise from the right.
Polygon Ellipse(const Rect& r, int segments) {
    Polygon p;
    const Vector2 c = r.Center();
    for (int i = 0; i < segments; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        p.push_back({c.x + std::cos(a) * r.width * 0.5f, c.y + std::sin(a) * r.height * 0.5f});
    }
    return p;
}

Polygon RoundedBox(const Rect& r, float radius) {
    const float k = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
    if (k <= 0.0f) return {r.Min(), {r.XMax(), r.YMin()}, r.Max(), {r.XMin(), r.YMax()}};
    Polygon p;
    const Vector2 centres[4] = {{r.XMax() - k, r.YMin() + k},
                                {r.XMax() - k, r.YMax() - k},
                                {r.XMin() + k, r.YMax() - k},
                                {r.XMin() + k, r.YMin() + k}};
    constexpr int kSteps = 6;
    for (int corner = 0; corner < 4; ++corner)
        for (int s = 0; s <= kSteps; ++s) {
            const float a = (-90.0f + 90.0f * static_cast<float>(corner) + 90.0f * s / kSteps) * kPi / 180.0f;
            p.push_back(centres[corner] + Vector2(std::cos(a), std::sin(a)) * k);
        }
    return p;
}

// The shape as convex pieces, in the widget's own units.
std::vector<Polygon> Pieces(const Image& image, const Rect& r) {
    switch (image.shape) {
        case Image::Shape::Box:
            return {RoundedBox(r, 0.0f)};
        case Image::Shape::RoundedBox:
            return {RoundedBox(r, image.cornerRadius)};
        case Image::Shape::Circle:
            return {Ellipse(r, 48)};
        case Image::Shape::Ring: {
            const float t = std::clamp(image.ringThickness, 0.01f, 1.0f);
            const Rect inner(r.Center() - r.Size() * (0.5f * (1.0f - t)), r.Size() * (1.0f - t));
            const Polygon outer = Ellipse(r, 48), in = Ellipse(inner, 48);
            std::vector<Polygon> quads;
            for (std::size_t i = 0; i < outer.size(); ++i) {
                const std::size_t j = (i + 1) % outer.size();
                quads.push_back({in[i], outer[i], outer[j], in[j]});
            }
            return quads;
        }
        case Image::Shape::ArrowLeft:
            return {{{r.XMax(), r.YMin()}, {r.XMax(), r.YMax()}, {r.XMin(), r.Center().y}}};
        case Image::Shape::ArrowRight:
            return {{r.Min(), {r.XMax(), r.Center().y}, {r.XMin(), r.YMax()}}};
        case Image::Shape::ArrowUp:
            return {{r.Min(), {r.XMax(), r.YMin()}, {r.Center().x, r.YMax()}}};
        case Image::Shape::ArrowDown:
            return {{{r.XMin(), r.YMax()}, {r.Center().x, r.YMin()}, r.Max()}};
        case Image::Shape::Pause: {
            const float bar = r.width * 0.32f;
            return {RoundedBox(Rect(r.XMin(), r.YMin(), bar, r.height), 0.0f),
                    RoundedBox(Rect(r.XMax() - bar, r.YMin(), bar, r.height), 0.0f)};
        }
    }
    return {};
}

// The fill's part of each piece: clipped to a share of the rect, or to a sweep from the top.
std::vector<Polygon> Filled(const Image& image, const Rect& r, std::vector<Polygon> pieces) {
    const float f = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (f >= 1.0f) return pieces;
    if (f <= 0.0f) return {};
    std::vector<Polygon> out;
    if (image.fillMethod != Image::FillMethod::Radial) {
        const bool h = image.fillMethod == Image::FillMethod::Horizontal;
        // The edge of the filled part, walked so that the filled side is on its left.
        Vector2 a, b;
        if (h) {
            const float x = image.fillFromEnd ? r.XMax() - f * r.width : r.XMin() + f * r.width;
            a = {x, image.fillFromEnd ? r.YMax() : r.YMin()};
            b = {x, image.fillFromEnd ? r.YMin() : r.YMax()};
        } else {
            const float y = image.fillFromEnd ? r.YMax() - f * r.height : r.YMin() + f * r.height;
            a = {image.fillFromEnd ? r.XMin() : r.XMax(), y};
            b = {image.fillFromEnd ? r.XMax() : r.XMin(), y};
        }
        for (const Polygon& p : pieces)
            if (Polygon c = ClipLeftOf(p, a, b); c.size() >= 3) out.push_back(std::move(c));
        return out;
    }
    // A sweep from 12 o'clock, cut in wedges of at most a quarter turn so each stays convex.
    const Vector2 c = r.Center();
    const float reach = r.width + r.height;
    const float sweep = f * 2.0f * kPi;
    const float dir = image.fillFromEnd ? 1.0f : -1.0f;  // counter-clockwise, or clockwise
    for (float done = 0.0f; done < sweep - 1e-6f;) {
        const float step = std::min(sweep - done, kPi * 0.5f);
        const float a0 = kPi * 0.5f + dir * done, a1 = kPi * 0.5f + dir * (done + step);
        const Vector2 p0 = c + Vector2(std::cos(a0), std::sin(a0)) * reach;
        const Vector2 p1 = c + Vector2(std::cos(a1), std::sin(a1)) * reach;
        for (const Polygon& piece : pieces) {
            // The wedge between the rays c -> p0 and c -> p1, kept on its inside.
            Polygon w = dir > 0.0f ? ClipLeftOf(ClipLeftOf(piece, c, p0), p1, c)
                                   : ClipLeftOf(ClipLeftOf(piece, p0, c), c, p1);
            if (w.size() >= 3) out.push_back(std::move(w));
        }
        done += step;
    }
    return out;
}

// The wedges of a radial fill of one convex piece as one polygon, fanned from the centre: drawn
// wedge by wedge, their anti-aliased edges would leave faint seams along the rays between them.
// The centre sees all of it, so the fan from there covers it exactly; it runs counter-clockwise.
Polygon OneFan(const Image& image, const Rect& r, const std::vector<Polygon>& wedges) {
    const Vector2 c = r.Center();
    const float sweep = std::clamp(image.fillAmount, 0.0f, 1.0f) * 2.0f * kPi;
    // Counter-clockwise from the sweep's first edge in that turning sense.
    const float start = image.fillFromEnd ? kPi * 0.5f : kPi * 0.5f - sweep;
    const float near = 1e-4f * (r.width + r.height);
    std::vector<std::pair<float, Vector2>> points;
    for (const Polygon& w : wedges)
        for (const Vector2& p : w) {
            const Vector2 d = p - c;
            if (std::fabs(d.x) + std::fabs(d.y) < near) continue;
            float t = std::fmod(std::atan2(d.y, d.x) - start + 4.0f * kPi, 2.0f * kPi);
            if (t > sweep + 1e-3f) t -= 2.0f * kPi;  // on the first edge, just short of it
            points.emplace_back(t, p);
        }
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    Polygon out{c};
    for (const auto& [t, p] : points)
        if (std::fabs(p.x - out.back().x) + std::fabs(p.y - out.back().y) > near) out.push_back(p);
    return out;
}

}  // namespace

std::vector<std::vector<Vector2>> Image::FilledShape(const Rect& rect) const {
    return Filled(*this, rect, Pieces(*this, rect));
}

void Image::Draw(Canvas2D& canvas, const RectTransform::Layout& layout, float alpha) const {
    const Color fill = DrawnColor(alpha);
    if (fill.a <= 0.0f && (outlineWidth <= 0.0f || outlineColor.a * alpha <= 0.0f)) return;
    const Rect& r = layout.rect;
    const std::vector<Polygon> pieces = Pieces(*this, r);
    std::vector<Polygon> filled = Filled(*this, r, pieces);  // FilledShape, pieces kept for the outline
    if (fillMethod == FillMethod::Radial && pieces.size() == 1 && filled.size() > 1)
        filled = {OneFan(*this, r, filled)};
    const bool upright = layout.toScreen.b == 0.0f && layout.toScreen.c == 0.0f;
    if (gradient && upright && shape == Shape::Box && fillAmount >= 1.0f) {
        const Vector2 lo = layout.toScreen.Apply(r.Min()), hi = layout.toScreen.Apply(r.Max());
        Color top = gradientTop;
        top.a *= alpha;
        canvas.FillRectGradient(Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y), fill, top);
    } else if (fill.a > 0.0f) {
        std::vector<Vector2> screen;
        for (const Polygon& p : filled) {
            screen.clear();
            for (const Vector2& v : p) screen.push_back(layout.toScreen.Apply(v));
            canvas.FillConvexPolygon(screen, fill);
        }
    }
    if (outlineWidth > 0.0f) {
        Color edge = outlineColor;
        edge.a *= alpha;
        const float pixels = outlineWidth * std::sqrt(std::fabs(layout.toScreen.a * layout.toScreen.d -
                                                                layout.toScreen.b * layout.toScreen.c));
        // The shape's outer contour: the whole piece for single-piece shapes, the ellipse for a ring.
        std::vector<Polygon> contours = shape == Shape::Ring ? std::vector<Polygon>{Ellipse(r, 48)} : pieces;
        std::vector<Vector2> screen;
        for (const Polygon& p : contours) {
            screen.clear();
            for (const Vector2& v : p) screen.push_back(layout.toScreen.Apply(v));
            canvas.Polyline(screen, edge, true, pixels);
        }
    }
}

}  // namespace engine
