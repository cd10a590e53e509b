#pragma once
// A light on a scene object. The renderer lights the scene with one sun: the engine's RenderSettings::sun
// when set, else the brightest enabled directional light. A directional light shines along its
// object's forward.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnabledListEntry.h"
#include "engine/math/Types.h"

namespace engine {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
    ENGINE_COMPONENT(Light)
public:
    LightType type = LightType::Directional;
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.75f;

    static std::vector<Light*> allLights();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    EnabledListEntry<Light> entry_;
};

}  // namespace engine
