/*
 * Keeps a list of enabled lights as raw, unowned pointers. OnEnable adds a light, OnDisable and
 * the destructor remove it, and registered_ prevents double entries.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
std::vector<Light*>& Registry() {
    static std::vector<Light*> all;
    return all;
}
}  // namespace

// registered_ is left out, since the copy has no registry entry until its own OnEnable.
Light::Light(const Light& other)
    : Component(other),
      type(other.type),
      color(other.color),
      intensity(other.intensity),
      shadows(other.shadows),
      shadowStrength(other.shadowStrength) {}

Light::~Light() {
    if (registered_) std::erase(Registry(), this);
}

void Light::OnEnable() {
    if (!registered_) Registry().push_back(this);
    registered_ = true;
}

void Light::OnDisable() {
    if (registered_) std::erase(Registry(), this);
    registered_ = false;
}

// Returns a separate list, so callers may toggle lights while walking it.
std::vector<Light*> Light::allLights() {
    std::vector<Light*> out;
    for (Light* l : Registry())
        if (l->isActiveAndEnabled() && !l->gameObject().IsBeingDestroyed()) out.push_back(l);
    return out;
}

}  // namespace engine
