/*
 * Drives a material's glow from the game clock, using the material fetched once at creation.
 */
#include "car/effects/LightsControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

void LightsControl::Awake() {
    rend = gameObject().GetComponent<engine::Renderer>();
    lightMaterial = rend ? rend->material() : nullptr;
}

void LightsControl::Update() {
    if (lightMaterial == nullptr || !rend) return;
    const float p = engine::Mathf::PingPong(engine::Time::time(), duration);
    // With duration 2 at time 3, p is 1 and t is 0.5; the test avoids dividing by zero.
    const float t = duration > 0.0f ? engine::Mathf::Clamp01(p / duration) : 0.0f;
    lightMaterial->SetFloat(MAT_PARAM_GLOW, engine::Mathf::Lerp(startIntensity, endIntensity, t));
}
