#pragma once
// A 2D affine map (rotation, scale, shear and translation) as the UI composes it from a widget up
// to the screen: p' = (a·x + c·y + tx, b·x + d·y + ty).
#include "engine/math/Types.h"

namespace engine {

struct Affine2D {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static Affine2D Translation(const Vector2& t);
    static Affine2D Scale(const Vector2& s);
    // Counter-clockwise by `degrees`.
    static Affine2D Rotation(float degrees);

    Vector2 Apply(const Vector2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // This map after `inner`: (this * inner)(p) = this(inner(p)).
    Affine2D operator*(const Affine2D& inner) const;
    // The inverse map; false (and the identity) when the map squashes the plane to a line.
    bool Inverse(Affine2D& out) const;
};

}  // namespace engine
