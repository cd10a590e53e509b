#pragma once
// Paints one material slot of a car model with the decal mask colours through a property block,
// so cars that share the material are painted without copying it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/render/Renderer.h"

class SetColorForMaskMaterial : public engine::Component {
    ENGINE_COMPONENT(SetColorForMaskMaterial)
public:
    engine::Ref<engine::Renderer> Renderer;
    int MaterialIndex = 0;

    void SetColor(const engine::Color& primary, const engine::Color& secondary, const engine::Color& tertiary,
                  float smoothness);
};
