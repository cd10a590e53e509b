#pragma once
// A lamp that pulses: its own material's "_Glow" rises from startIntensity to endIntensity over
// `duration` seconds and falls back over the next, for as long as the game runs.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

class LightsControl : public engine::Component {
    ENGINE_COMPONENT(LightsControl)
public:
    static constexpr const char* MAT_PARAM_GLOW = "_Glow";

    float startIntensity = 0.5f;
    float endIntensity = 3.0f;
    float duration = 1.0f;  // seconds
    engine::Ref<engine::Renderer> rend;
    engine::Material* lightMaterial = nullptr;  // rend's own copy; owned by rend

protected:
    void Awake() override;
    void Update() override;
};
