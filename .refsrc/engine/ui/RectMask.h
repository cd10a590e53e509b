#pragma once
// Clips the object's descendants to its rectangle on the screen (the upright bounds of it, should
// it be turned): what lies outside is neither drawn nor hit. Masks inside masks clip to the
// overlap. The object's own graphic is not clipped by it.
#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Types.h"

namespace engine {

class GameObject;

class RectMask : public Component {
    ENGINE_COMPONENT(RectMask)
public:
    // The screen rectangle the masks above `object` leave it, or nothing when none clips it. An
    // empty rectangle hides it entirely.
    static std::optional<Rect> ClipOf(const GameObject& object);
    // Whether `point` is left visible by the masks above `object`.
    static bool Shows(const GameObject& object, const Vector2& point);
};

}  // namespace engine
