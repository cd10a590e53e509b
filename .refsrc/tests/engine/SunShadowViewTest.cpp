#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/render/SunShadowView.h"

namespace engine {
namespace {

CameraView Chase(const Vector3& eye, const Vector3& target) {
    CameraView cam;
    cam.position = eye;
    cam.rotation = LookRotationTowards(eye, target);
    cam.pixelSize = {1280, 720};
    cam.fieldOfView = 60.0f;
    cam.nearClipPlane = 0.3f;
    cam.farClipPlane = 1500.0f;
    return cam;
}

RenderEnvironment Sun(const Vector3& direction, float distance) {
    RenderEnvironment env;
    env.shadows = ShadowQuality::High;
    env.shadowDistance = distance;
    env.sun.direction = direction;
    return env;
}

// Everything the camera sees out to the shadow distance lies inside the map, and the map is no
// bigger than a square round the sphere that holds that view (what it used to cover).
TEST(SunShadowView, TheMapHoldsTheViewAndNoMore) {
    struct Case {
        const char* what;
        Vector3 eye, target, sun;
        float distance;
    };
    const Case cases[] = {
        {"chase view, sun high behind", {0, 2.7f, -6.8f}, {0, 1, 10}, {0.3f, -0.8f, 0.5f}, 150.0f},
        {"chase view, low sun from the side", {10, 3, 5}, {40, 2, 30}, {-1.0f, -0.3f, 0.1f}, 100.0f},
        {"looking down a hill, sun ahead", {0, 40, 0}, {0, 0, 60}, {0.1f, -0.5f, -1.0f}, 70.0f},
        {"straight down sun", {5, 3, 5}, {5, 2, 30}, {0.0f, -1.0f, 0.0f}, 40.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CameraView cam = Chase(c.eye, c.target);
        const SunShadowView view = SunShadowView::Compute(cam, Sun(c.sun, c.distance));
        ASSERT_TRUE(view.enabled);
        EXPECT_EQ(view.resolution, SunShadowView::Resolution(ShadowQuality::High));
        Vector3 corners[8];
        int k = 0;
        for (float depth : {cam.nearClipPlane, c.distance})
            for (float vx : {0.0f, 1.0f})
                for (float vy : {0.0f, 1.0f}) corners[k++] = cam.ViewportToWorldPoint({vx, vy, depth});
        Vector3 centre(0.0f);
        for (const Vector3& p : corners) {
            const Vector4 clip = view.viewProjection * Vector4(p, 1.0f);
            EXPECT_LE(std::fabs(clip.x), 1.0f + 1e-4f);
            EXPECT_LE(std::fabs(clip.y), 1.0f + 1e-4f);
            EXPECT_LE(std::fabs(clip.z), 1.0f + 1e-4f);
            centre += p / 8.0f;
        }
        float radius = 0.0f;
        for (const Vector3& p : corners) radius = std::max(radius, glm::length(p - centre));
        EXPECT_LE(view.worldSize.x * view.worldSize.y, 4.0f * radius * radius);
    }
}

// A caster between the sun and the view is in the map's depth range even when the camera cannot
// see it; one beyond the view's far side, away from the sun, is not needed and is left out.
TEST(SunShadowView, CastersTowardsTheSunAreKept) {
    const CameraView cam = Chase({0, 2, 0}, {0, 1, 20});
    const SunShadowView view = SunShadowView::Compute(cam, Sun({0.0f, -1.0f, 0.3f}, 60.0f));
    ASSERT_TRUE(view.enabled);
    const auto inside = [&](const Vector3& p) {
        const Vector4 clip = view.viewProjection * Vector4(p, 1.0f);
        return std::fabs(clip.x) <= 1.0f && std::fabs(clip.y) <= 1.0f && std::fabs(clip.z) <= 1.0f;
    };
    EXPECT_TRUE(inside({0, 60, 10}));     // a cliff top high above the road
    EXPECT_FALSE(inside({0, -400, 30}));  // far below the ground, away from the sun
}

// Moving the camera a little moves the map in whole texels only, so shadow edges stand still on
// the ground instead of crawling.
TEST(SunShadowView, TheMapMovesInWholeTexels) {
    const RenderEnvironment env = Sun({0.3f, -0.8f, 0.5f}, 100.0f);
    const SunShadowView a = SunShadowView::Compute(Chase({0, 2.7f, -6.8f}, {0, 1, 10}), env);
    ASSERT_TRUE(a.enabled);
    const Vector2 texel = a.worldSize / static_cast<float>(a.resolution);
    for (float step : {0.013f, 0.21f, 1.7f}) {
        SCOPED_TRACE(step);
        const SunShadowView b =
            SunShadowView::Compute(Chase({step, 2.7f, -6.8f + step}, {step, 1, 10 + step}), env);
        ASSERT_EQ(a.worldSize, b.worldSize);
        // A world point lands on the same texel grid in both: its texel offset differs by whole texels.
        const Vector3 p(3.0f, 0.0f, 20.0f);
        const Vector4 ca = a.viewProjection * Vector4(p, 1.0f), cb = b.viewProjection * Vector4(p, 1.0f);
        const float dx = (ca.x - cb.x) * 0.5f * a.worldSize.x / texel.x;
        const float dy = (ca.y - cb.y) * 0.5f * a.worldSize.y / texel.y;
        EXPECT_NEAR(dx, std::round(dx), 2e-2f);
        EXPECT_NEAR(dy, std::round(dy), 2e-2f);
    }
}

TEST(SunShadowView, OffWithoutShadowsADistanceOrASun) {
    const CameraView cam = Chase({0, 2, 0}, {0, 1, 20});
    RenderEnvironment off = Sun({0.3f, -0.8f, 0.5f}, 100.0f);
    off.shadows = ShadowQuality::Off;
    EXPECT_FALSE(SunShadowView::Compute(cam, off).enabled);
    RenderEnvironment noDistance = Sun({0.3f, -0.8f, 0.5f}, 0.0f);
    EXPECT_FALSE(SunShadowView::Compute(cam, noDistance).enabled);
    RenderEnvironment noSun = Sun({0.3f, -0.8f, 0.5f}, 100.0f);
    noSun.sun.enabled = false;
    EXPECT_FALSE(SunShadowView::Compute(cam, noSun).enabled);
}

}  // namespace
}  // namespace engine
