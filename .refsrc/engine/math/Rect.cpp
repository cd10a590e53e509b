/*
 * Point and overlap tests on a rectangle's edges; Contains is false everywhere when width or
 * height is zero.
 */
#include "engine/math/Rect.h"

namespace engine {

bool Rect::Contains(const Vector2& point) const {
    return point.x >= XMin() && point.x < XMax() && point.y >= YMin() && point.y < YMax();
}

bool Rect::Overlaps(const Rect& other) const {
    return other.XMax() > XMin() && other.XMin() < XMax() && other.YMax() > YMin() && other.YMin() < YMax();
}

}  // namespace engine
