#include "engine/render/SunShadowView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/render/GeometryUtility.h"

namespace engine {

namespace {
// How far behind the covered sphere casters still throw shadows into it (tall objects, hills).
constexpr float kCasterReach = 150.0f;
// The map's sides are whole multiples of this, in metres.
constexpr float kSizeStep = 8.0f;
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

    // The camera's view from the near plane to the shadow distance, boxed in the light's frame:
    // the map covers only what the camera can see, not a sphere around it, so its texels are
    // about twice as dense for a chase view.
    float n = camera.nearClipPlane;
    float f = std::min(camera.farClipPlane, env.shadowDistance);
    if (f <= n) return view;
    Quaternion rot = LookRotationTowards(Vector3(0.0f), dir);
    Quaternion toLight = glm::conjugate(rot);
    Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (float depth : {n, f})
        for (float vx : {0.0f, 1.0f})
            for (float vy : {0.0f, 1.0f}) {
                Vector3 local = toLight * camera.ViewportToWorldPoint({vx, vy, depth});
                lo = glm::min(lo, local);
                hi = glm::max(hi, local);
            }

    view.resolution = Resolution(env.shadows);
    const float res = static_cast<float>(view.resolution);
    // The box's sides grow in whole steps, so the texel size stays put while the camera turns a
    // little, and its centre moves in whole texels: shadow edges do not crawl as the view moves.
    const float width = std::max(kSizeStep, std::ceil((hi.x - lo.x) / kSizeStep) * kSizeStep);
    const float height = std::max(kSizeStep, std::ceil((hi.y - lo.y) / kSizeStep) * kSizeStep);
    const float texelX = width / res, texelY = height / res;
    const float cx = std::floor((lo.x + hi.x) * 0.5f / texelX) * texelX;
    const float cy = std::floor((lo.y + hi.y) * 0.5f / texelY) * texelY;
    // Depth: from kCasterReach towards the sun in front of the box to its far side.
    const float zNear = lo.z - kCasterReach;
    const float zFar = hi.z;

    CameraView light;
    light.rotation = rot;
    light.position = rot * Vector3(cx, cy, zNear);
    Matrix4x4 projection(0.0f);
    const float depthRange = std::max(zFar - zNear, 1e-3f);
    projection[0][0] = 2.0f / width;
    projection[1][1] = 2.0f / height;
    projection[2][2] = 2.0f / depthRange;
    projection[3][2] = -1.0f;
    projection[3][3] = 1.0f;
    view.viewProjection = projection * light.ViewMatrix();
    view.worldSize = Vector2(width, height);
    view.planes = GeometryUtility::CalculateFrustumPlanes(view.viewProjection);
    view.enabled = true;
    return view;
}

}  // namespace engine
