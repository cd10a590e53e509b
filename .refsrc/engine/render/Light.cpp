/*
 * Keeps one shared list that lights join when enabled and leave when disabled; a query copies out
 * the active ones whose object is not being destroyed.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {
std::vector<Light*>& Registry() {
    static std::vector<Light*> all;
    return all;
}
}  // namespace

void Light::OnEnable() {
    entry_.Join(Registry(), this);
}

void Light::OnDisable() {
    entry_.Leave();
}

std::vector<Light*> Light::allLights() {
    std::vector<Light*> out;
    for (Light* l : Registry())
        if (l->isActiveAndEnabled() && !l->gameObject().IsBeingDestroyed()) out.push_back(l);
    return out;
}

}  // namespace engine
