/*
 * Turns anchors, pivot, offset and size into a rectangle in the widget's own units plus a
 * transform to the screen. ComputeLayout() recurses up through ParentRect() until it reaches a
 * canvas or the bare screen, and the corner, bounds and hit queries all start from its result.
 * Nothing is cached, so each query sees the current fields and pays for the whole chain above it.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/anim/AnimatedProperties.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

Vector2 Lerp(const Vector2& a, const Vector2& b, const Vector2& t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

// The layout of the space a widget without a rect transform above it is laid out in: its canvas,
// or the bare screen.
RectTransform::Layout RootLayout(const Canvas* canvas) {
    // Dividing by the scale gives the size in reference units: a 1920 x 1080 screen at scale 1.5
    // is laid out as 1280 x 720, and the transform multiplies it back.
    const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    const float s = canvas ? canvas->ScaleFactor(screen) : 1.0f;
    return {Rect(0.0f, 0.0f, screen.x / s, screen.y / s), Affine2D::Scale({s, s})};
}

// A widget's layout fields as animation properties ("RectTransform.anchoredPosition", ...).
template <int N>
AnimatedProperties::Property Field(float* (*field)(RectTransform&)) {
    // The getter returns a pointer to the first of N floats, so a two-part field relies on y lying
    // right after x. Reading reports false on an object without a rect transform; writing there
    // does nothing.
    return {N,
            [field](GameObject& o, float* v) {
                RectTransform* r = o.GetComponent<RectTransform>();
                if (r) std::copy_n(field(*r), N, v);
                return r != nullptr;
            },
            [field](GameObject& o, const float* v) {
                if (RectTransform* r = o.GetComponent<RectTransform>()) std::copy_n(v, N, field(*r));
            }};
}

// Exists for its initialiser, which registers the fields during static initialisation.
const bool kAnimatedFields = [] {
    AnimatedProperties::Register("RectTransform.anchoredPosition",
                                 Field<2>([](RectTransform& r) { return &r.anchoredPosition.x; }));
    AnimatedProperties::Register("RectTransform.sizeDelta",
                                 Field<2>([](RectTransform& r) { return &r.sizeDelta.x; }));
    AnimatedProperties::Register("RectTransform.scale",
                                 Field<2>([](RectTransform& r) { return &r.scale.x; }));
    AnimatedProperties::Register("RectTransform.rotation",
                                 Field<1>([](RectTransform& r) { return &r.rotation; }));
    return true;
}();

}  // namespace

void RectTransform::StretchToParent() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {0.0f, 0.0f};
    sizeDelta = {0.0f, 0.0f};
}

RectTransform* RectTransform::ParentRect() const {
    // A canvas is the top of its own layout.
    if (gameObject().GetComponent<Canvas>() != nullptr) return nullptr;
    for (Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
        // Tested before the canvas, so a canvas object that has a rect transform is returned as
        // the parent; its own layout then ends the recursion.
        if (auto* rect = t->gameObject().GetComponent<RectTransform>()) return rect;
        if (t->gameObject().GetComponent<Canvas>() != nullptr) return nullptr;
    }
    return nullptr;
}

Canvas* RectTransform::OwningCanvas() const {
    for (const Transform* t = &transform(); t != nullptr; t = t->parent())
        if (auto* canvas = t->gameObject().GetComponent<Canvas>()) return canvas;
    return nullptr;
}

RectTransform::Layout RectTransform::ComputeLayout() const {
    // The canvas' own rect transform fills the screen in reference units, origin bottom-left.
    if (const Canvas* own = gameObject().GetComponent<Canvas>()) return RootLayout(own);
    const RectTransform* parent = ParentRect();
    const Layout p = parent ? parent->ComputeLayout() : RootLayout(OwningCanvas());
    const Vector2 parentSize = p.rect.Size();
    // The anchors' span takes a share of the parent and sizeDelta is added: in a parent 400 wide,
    // anchors 0 to 1 with sizeDelta -20 give 380, and equal anchors give sizeDelta alone.
    const Vector2 size = (anchorMax - anchorMin) * parentSize + sizeDelta;
    // The pivot's place in the parent's space. Min() is needed because a parent's rectangle starts
    // at minus its pivot times its size, not at zero.
    const Vector2 at = p.rect.Min() + Lerp(anchorMin, anchorMax, pivot) * parentSize + anchoredPosition;
    Layout out;
    // The pivot lies at the origin of the widget's own space, so the rotation and scale below turn
    // and grow it about that point.
    out.rect = Rect(-pivot * size, size);
    // Applied to a point from right to left: scale, rotate, move to the pivot's place, then the
    // parent's transform. A parent's scale and rotation therefore carry over to its children.
    out.toScreen =
        p.toScreen * Affine2D::Translation(at) * Affine2D::Rotation(rotation) * Affine2D::Scale(scale);
    return out;
}

std::array<Vector2, 4> RectTransform::ScreenCorners() const {
    const Layout l = ComputeLayout();
    const Rect& r = l.rect;
    return {l.toScreen.Apply({r.XMin(), r.YMin()}), l.toScreen.Apply({r.XMin(), r.YMax()}),
            l.toScreen.Apply({r.XMax(), r.YMax()}), l.toScreen.Apply({r.XMax(), r.YMin()})};
}

Rect RectTransform::ScreenRect() const {
    const auto corners = ScreenCorners();
    // Starting from a real corner, not zero, keeps the origin out of the bounds.
    Vector2 lo = corners[0], hi = corners[0];
    for (const Vector2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

bool RectTransform::ContainsScreenPoint(const Vector2& point) const {
    const Layout l = ComputeLayout();
    Affine2D inverse;
    // A transform with no inverse, such as one with a zero scale, has no area to hit.
    if (!l.toScreen.Inverse(inverse)) return false;
    // Testing in the widget's own space follows a turned widget exactly, where ScreenRect() would
    // also take in the empty corners around it.
    return l.rect.Contains(inverse.Apply(point));
}

}  // namespace engine
