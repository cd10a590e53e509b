#pragma once
// Scene-wide lighting and fog, as the scene builders and weather effects set them. Each engine has
// its own (a service with defaults): a new engine starts with the values below, and a scene sets
// what it needs when it is built (Reset() first restores the defaults).
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class Light;

class RenderSettings {
public:
    Color ambientLight{0.35f, 0.38f, 0.45f, 1.0f};
    bool fog = false;
    Color fogColor{0.62f, 0.70f, 0.78f, 1.0f};
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    Color skyTopColor{0.25f, 0.45f, 0.78f, 1.0f};
    Color skyHorizonColor{0.70f, 0.80f, 0.90f, 1.0f};
    Color skyGroundColor{0.42f, 0.40f, 0.38f, 1.0f};
    // The sun; when null the brightest enabled directional light is used.
    Ref<Light> sun;

    // The current engine's settings.
    static RenderSettings& Current();

    void Reset() { *this = RenderSettings{}; }
    // The light the scene is lit by now, or null.
    Light* ActiveSun() const;
    // Everything above plus the sun and the quality level's shadows, as the renderer takes it.
    RenderEnvironment Environment() const;
};

}  // namespace engine
