/*
 * Chooses the light that acts as the sun and flattens the scene's settings, that light and the
 * current quality level into one plain struct for the renderer.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"

namespace engine {

RenderSettings& RenderSettings::Current() {
    return Engine::Current().Services().Get<RenderSettings>();
}

Light* RenderSettings::ActiveSun() const {
    // An assigned sun that is disabled or being destroyed yields null; the search below runs only
    // when none is assigned.
    if (Light* s = sun.get())
        return s->isActiveAndEnabled() && !s->gameObject().IsBeingDestroyed() ? s : nullptr;
    Light* best = nullptr;
    // The strict comparison keeps the first of equally bright lights.
    for (Light* l : Light::allLights())
        if (l->type == LightType::Directional && (!best || l->intensity > best->intensity)) best = l;
    return best;
}

RenderEnvironment RenderSettings::Environment() const {
    RenderEnvironment e;
    e.ambientLight = ambientLight;
    e.fog = fog;
    e.fogColor = fogColor;
    e.fogStartDistance = fogStartDistance;
    e.fogEndDistance = fogEndDistance;
    e.skyTopColor = skyTopColor;
    e.skyHorizonColor = skyHorizonColor;
    e.skyGroundColor = skyGroundColor;
    Light* s = ActiveSun();
    // Without a sun the remaining sun fields keep their struct defaults, so enabled must be
    // checked first.
    e.sun.enabled = s != nullptr;
    if (s) {
        e.sun.direction = s->transform().forward();
        e.sun.color = s->color;
        e.sun.intensity = s->intensity;
        e.sun.castShadows = s->shadows != LightShadows::None;
        e.sun.shadowStrength = s->shadowStrength;
    }
    e.shadows = QualitySettings::shadows();
    e.shadowDistance = QualitySettings::shadowDistance();
    return e;
}

}  // namespace engine
