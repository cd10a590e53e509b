/*
 * Setters that change one coordinate of a position and write the others back as they were read.
 * The anchored ones are templates constrained by two concepts, so a rect type needs no common base
 * class, just the matching getter and setter. The world and local ones take the engine's transform
 * and are defined out of line.
 */
#pragma once
// Replacing one coordinate of a position. The anchored forms work on any user-interface rect that
// offers anchoredPosition()/SetAnchoredPosition(Vector2) and, for Z, anchoredPosition3D()/
// SetAnchoredPosition3D(Vector3) (the engine's rect transform provides them).
#include <concepts>

#include "core/ArrayExtensions.h"
#include "engine/core/Transform.h"
#include "engine/math/Types.h"

namespace Orrindale {

// The getter's result need only convert to Vector2, and the setter may return anything. A type
// without the pair is rejected where SetAnchoredX or SetAnchoredY is called.
template <class R>
concept AnchoredRect = requires(R& rect, engine::Vector2 p) {
    { rect.anchoredPosition() } -> std::convertible_to<engine::Vector2>;
    rect.SetAnchoredPosition(p);
};

// Separate from AnchoredRect, so a rect with only the 2D pair can still use the X and Y setters.
template <class R>
concept AnchoredRect3D = requires(R& rect, engine::Vector3 p) {
    { rect.anchoredPosition3D() } -> std::convertible_to<engine::Vector3>;
    rect.SetAnchoredPosition3D(p);
};

class TransformExtensions {
public:
    static void SetGlobalX(engine::Transform& transform, float x);
    static void SetGlobalY(engine::Transform& transform, float y);
    static void SetGlobalZ(engine::Transform& transform, float z);
    static void SetLocalX(engine::Transform& transform, float x);
    static void SetLocalY(engine::Transform& transform, float y);
    static void SetLocalZ(engine::Transform& transform, float z);

    template <AnchoredRect R>
    static void SetAnchoredX(R& rect, float x) {
        engine::Vector2 p = rect.anchoredPosition();
        p.x = x;
        rect.SetAnchoredPosition(p);
    }
    template <AnchoredRect R>
    static void SetAnchoredY(R& rect, float y) {
        engine::Vector2 p = rect.anchoredPosition();
        p.y = y;
        rect.SetAnchoredPosition(p);
    }
    // Uses the 3D pair because z has no place in the Vector2 of the other two.
    template <AnchoredRect3D R>
    static void SetAnchoredZ(R& rect, float z) {
        engine::Vector3 p = rect.anchoredPosition3D();
        p.z = z;
        rect.SetAnchoredPosition3D(p);
    }

    // What an index outside the array gives is decided by ArrayExtensions. The plain auto return
    // type makes the result a copy, even where the inner call returns a reference.
    template <class A>
    static auto GetSafe(const A& array, int index) {
        return ArrayExtensions::GetSafe(array, index);
    }
};

}  // namespace Orrindale
