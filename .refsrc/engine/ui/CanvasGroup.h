#pragma once
// Fades and locks a whole branch of widgets: the alpha multiplies into everything below (groups
// nested multiply), a group that is not interactable makes every widget below it ignore input,
// and one that does not block raycasts lets pointers pass through. `ignoreParentGroups` stops the
// walk at this group.
#include "engine/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
    ENGINE_COMPONENT(CanvasGroup)
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // What the enabled groups on the object and above it make of it.
    static float EffectiveAlpha(const GameObject& object);
    static bool IsInteractable(const GameObject& object);
    static bool BlocksRaycasts(const GameObject& object);
};

}  // namespace engine
