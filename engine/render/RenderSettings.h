#pragma once
// Scene-wide lighting and fog, as the scene builders and weather effects set them. Global: a
// scene sets what it needs when it is built; Reset() restores the defaults.
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class Light;

class RenderSettings {
public:
    static inline Color ambientLight{0.35f, 0.38f, 0.45f, 1.0f};
    static inline bool fog = false;
    static inline Color fogColor{0.62f, 0.70f, 0.78f, 1.0f};
    static inline float fogStartDistance = 0.0f;
    static inline float fogEndDistance = 300.0f;
    static inline Color skyTopColor{0.25f, 0.45f, 0.78f, 1.0f};
    static inline Color skyHorizonColor{0.70f, 0.80f, 0.90f, 1.0f};
    static inline Color skyGroundColor{0.42f, 0.40f, 0.38f, 1.0f};
    // The sun; when null the brightest enabled directional light is used.
    static inline Ref<Light> sun;

    static void Reset();
    // The light the scene is lit by now, or null.
    static Light* ActiveSun();
    // Everything above plus the sun and the quality level's shadows, as the renderer takes it.
    static RenderEnvironment Environment();
};

}  // namespace engine
