#pragma once
// What a frame's rendering is made of: the draw list the scene hands over, the lighting and fog
// of the scene, and the counts the renderer reports back.
#include <cstdint>
#include <memory>
#include <span>

#include "engine/math/Bounds.h"
#include "engine/math/Types.h"

namespace engine {

class Mesh;
class Material;
class MaterialPropertyBlock;

// One renderer's mesh under its world matrix. Sub-mesh i is drawn with materials[i]; sub-meshes
// without a material are not drawn (and extra materials are ignored).
struct DrawItem {
    const Mesh* mesh = nullptr;
    std::span<const std::shared_ptr<Material>> materials;
    const MaterialPropertyBlock* propertyBlock = nullptr;  // whole renderer; may be null
    // Per material slot; index i overrides slot i, empty blocks override nothing.
    std::span<const MaterialPropertyBlock> slotPropertyBlocks;
    Matrix4x4 localToWorld{1.0f};
    Bounds worldBounds;
    int layer = 0;
    bool castShadows = true;
    bool receiveShadows = true;
};

enum class ShadowQuality { Off, Low, High };

struct SunLight {
    bool enabled = true;
    Vector3 direction{0.3f, -0.8f, 0.5f};  // the way the light travels; need not be normalised
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    bool castShadows = true;
    float shadowStrength = 0.75f;
};

// Scene-wide lighting and fog (the scene's render settings).
struct RenderEnvironment {
    Color ambientLight{0.35f, 0.38f, 0.45f, 1.0f};
    bool fog = false;
    Color fogColor{0.62f, 0.70f, 0.78f, 1.0f};
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    SunLight sun;
    // Sky gradient for cameras that clear to the sky.
    Color skyTopColor{0.25f, 0.45f, 0.78f, 1.0f};
    Color skyHorizonColor{0.70f, 0.80f, 0.90f, 1.0f};
    Color skyGroundColor{0.42f, 0.40f, 0.38f, 1.0f};
    // Shadows of the sun, set by the quality level; Off also when the sun casts none.
    ShadowQuality shadows = ShadowQuality::Off;
    float shadowDistance = 80.0f;
};

struct RenderStats {
    int visible = 0;    // draw items that passed the layer mask and frustum
    int culled = 0;     // draw items rejected
    int drawCalls = 0;  // sub-mesh draws issued (or that would be issued headless)
    int triangles = 0;
    int shadowCasterDraws = 0;
};

}  // namespace engine
