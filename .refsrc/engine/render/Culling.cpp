/*
 * Decides which draw items a camera sees: Cull marks each item in a byte array and counts those
 * that pass, while IsVisible turns down empty items and masked layers before the costlier box
 * test.
 */
#include "engine/render/GeometryUtility.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderBackend.h"

namespace engine {

bool Culling::IsVisible(const DrawItem& item, const CameraView& camera, std::span<const Plane> planes) {
    if (!item.mesh || item.materials.empty() || item.mesh->triangleCount() == 0) return false;
    // The range is tested first because shifting a 32-bit value by a negative or too large count
    // is undefined.
    if (item.layer < 0 || item.layer > 31 || (camera.cullingMask & (1u << item.layer)) == 0) return false;
    return GeometryUtility::TestPlanesAABB(planes, item.worldBounds);
}

int Culling::Cull(const CameraView& camera, std::span<const DrawItem> items, std::vector<uint8_t>& visible) {
    visible.assign(items.size(), 0);
    auto planes = camera.FrustumPlanes();
    int count = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (IsVisible(items[i], camera, planes)) {
            visible[i] = 1;
            ++count;
        }
    }
    return count;
}

}  // namespace engine
