/*
 * Builds, composes and inverts 2D affine maps stored as six floats.
 */
#include "engine/ui/Affine2D.h"

#include <cmath>

namespace engine {

Affine2D Affine2D::Translation(const Vector2& t) {
    return {1.0f, 0.0f, 0.0f, 1.0f, t.x, t.y};
}

Affine2D Affine2D::Scale(const Vector2& s) {
    return {s.x, 0.0f, 0.0f, s.y, 0.0f, 0.0f};
}

Affine2D Affine2D::Rotation(float degrees) {
    const float r = degrees * 3.14159265358979f / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0.0f, 0.0f};
}

// The right operand applies first: Translation by (10, 0) times Scale by (2, 2) takes (1, 0) to
// (12, 0), the reverse order to (22, 0).
Affine2D Affine2D::operator*(const Affine2D& m) const {
    return {a * m.a + c * m.b, b * m.a + d * m.b,        a * m.c + c * m.d,
            b * m.c + d * m.d, a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
}

bool Affine2D::Inverse(Affine2D& out) const {
    const float det = a * d - b * c;
    // The comparison is false for a NaN determinant, so isfinite is what refuses it.
    if (std::fabs(det) < 1e-12f || !std::isfinite(det)) {
        out = {};
        return false;
    }
    const float i = 1.0f / det;
    out = {d * i, -b * i, -c * i, a * i, (c * ty - d * tx) * i, (b * tx - a * ty) * i};
    return true;
}

}  // namespace engine
