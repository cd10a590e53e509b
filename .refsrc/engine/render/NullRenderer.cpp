/*
 * Counts a frame's work without drawing it. One culling pass fills the visibility flags, then a
 * walk over the items' sub-meshes adds up draw calls, triangles and shadow casters.
 */
#include "engine/render/NullRenderer.h"

#include <algorithm>

#include "engine/render/GeometryUtility.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SunShadowView.h"

namespace engine {

RenderStats NullRenderer::Render(const CameraView& camera, const RenderEnvironment& environment,
                                 std::span<const DrawItem> items, std::vector<uint8_t>* visible) {
    std::vector<uint8_t>& flags = visible ? *visible : scratch_;
    RenderStats stats;
    stats.visible = Culling::Cull(camera, items, flags);
    stats.culled = static_cast<int>(items.size()) - stats.visible;
    SunShadowView shadow = SunShadowView::Compute(camera, environment);
    for (size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (!item.mesh) continue;
        // A sub-mesh without a material slot, or a slot without a sub-mesh, is not counted: 3
        // sub-meshes with 2 materials give 2 slots.
        int slots = std::min(item.mesh->subMeshCount(), static_cast<int>(item.materials.size()));
        // The layer range is tested before the shift, since shifting a 32-bit value by a negative
        // count or by 32 and more is undefined.
        bool caster = shadow.enabled && item.castShadows && item.layer >= 0 && item.layer <= 31 &&
                      (camera.cullingMask & (1u << item.layer)) != 0 &&
                      GeometryUtility::TestPlanesAABB(shadow.planes, item.worldBounds);
        for (int s = 0; s < slots; ++s) {
            if (!item.materials[s]) continue;
            int tris = static_cast<int>(item.mesh->GetSubMesh(s).indexCount / 3);
            if (flags[i] && tris > 0) {
                ++stats.drawCalls;
                stats.triangles += tris;
            }
            // Independent of flags[i]: an object outside the camera's view can still throw a
            // shadow into it.
            if (caster && !item.materials[s]->IsTransparent()) ++stats.shadowCasterDraws;
        }
    }
    lastStats_ = stats;
    ++frames_;
    return stats;
}

}  // namespace engine
