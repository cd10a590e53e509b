#include "engine/render/SunShadowView.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/render/GeometryUtility.h"

namespace engine {

namespace {
// How far behind the covered sphere casters still throw shadows into it (tall objects, hills).
constexpr float kCasterReach = 150.0f;
}  // namespace

int SunShadowView::Resolution(ShadowQuality quality) {
    switch (quality) {
        case ShadowQuality::Off:
            return 0;
        case ShadowQuality::Low:
            return 1024;
        case ShadowQuality::High:
            return 2048;
    }
    return 0;
}

SunShadowView SunShadowView::Compute(const CameraView& camera, const RenderEnvironment& env) {
    SunShadowView view;
    const SunLight& sun = env.sun;
    float dirLength = glm::length(sun.direction);
    if (env.shadows == ShadowQuality::Off || !sun.enabled || !sun.castShadows || sun.intensity <= 0.0f ||
        dirLength < 1e-6f || env.shadowDistance <= 0.0f)
        return view;
    Vector3 dir = sun.direction / dirLength;

    // A sphere around the camera's view from the near plane to the shadow distance. A sphere
    // keeps the map's size fixed as the camera turns, so shadow edges do not swim.
    float n = camera.nearClipPlane;
    float f = std::min(camera.farClipPlane, env.shadowDistance);
    if (f <= n) return view;
    Vector3 corners[8];
    int k = 0;
    for (float depth : {n, f})
        for (float vx : {0.0f, 1.0f})
            for (float vy : {0.0f, 1.0f}) corners[k++] = camera.ViewportToWorldPoint({vx, vy, depth});
    Vector3 centre(0.0f);
    for (const Vector3& c : corners) centre += c;
    centre /= 8.0f;
    float radius = 0.0f;
    for (const Vector3& c : corners) radius = std::max(radius, glm::length(c - centre));
    radius = std::ceil(radius);

    Quaternion rot = LookRotationTowards(Vector3(0.0f), dir);
    view.resolution = Resolution(env.shadows);
    // Snap the centre to whole texels in the light's plane, again against swimming edges.
    float texel = 2.0f * radius / static_cast<float>(view.resolution);
    Vector3 local = glm::conjugate(rot) * centre;
    local.x = std::floor(local.x / texel) * texel;
    local.y = std::floor(local.y / texel) * texel;
    centre = rot * local;

    CameraView light;
    light.orthographic = true;
    light.orthographicSize = radius;
    light.pixelSize = {view.resolution, view.resolution};
    light.rotation = rot;
    light.position = centre - dir * (radius + kCasterReach);
    light.nearClipPlane = 0.0f;
    light.farClipPlane = 2.0f * radius + kCasterReach;
    view.viewProjection = light.ViewProjectionMatrix();
    view.planes = GeometryUtility::CalculateFrustumPlanes(view.viewProjection);
    view.enabled = true;
    return view;
}

}  // namespace engine
