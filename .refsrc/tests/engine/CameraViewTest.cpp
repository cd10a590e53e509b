/*
 * Checks the camera's projection maths against values worked out by hand and by feeding its
 * results back through the inverse functions. The tests that need a camera start from the same
 * 1280x720, 60 degree one, then move it, turn it or make it orthographic. Points go from world to
 * screen, where x and y are pixels and z is the depth along the view axis, and back again.
 */
#include "engine/render/CameraView.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace engine {
namespace {

constexpr float kTol = 1e-3f;

// Position and rotation keep their defaults, which the expected values below take to be the origin
// looking along +z.
CameraView FrontCamera() {
    CameraView cam;
    cam.pixelSize = {1280, 720};
    cam.fieldOfView = 60.0f;
    return cam;
}

void ExpectNear(const Vector3& a, const Vector3& b, float tol = kTol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(CameraView, ProjectsUnmirroredWithBottomLeftOrigin) {
    CameraView cam = FrontCamera();
    // Tangent of half the vertical field: at depth 10 the view reaches 10 * 0.577 = 5.77 up and,
    // times the aspect, 10.26 sideways. So x = 2 lands at 640 + 2 / 10.26 * 640, about 764.7.
    float t = std::tan(glm::radians(30.0f));
    float aspect = 1280.0f / 720.0f;
    struct Case {
        Vector3 world;
        Vector3 screen;
    };
    const Case cases[] = {
        {{0, 0, 10}, {640, 360, 10}},
        // Right of the axis shows right of centre, above shows above: no mirroring.
        {{2, 0, 10}, {640 + 2 / (10 * t * aspect) * 640, 360, 10}},
        {{0, 3, 10}, {640, 360 + 3 / (10 * t) * 360, 10}},
        {{-1, -1, 5}, {640 - 1 / (5 * t * aspect) * 640, 360 - 1 / (5 * t) * 360, 5}},
        // The top-right corner of the view at depth 10.
        {{10 * t * aspect, 10 * t, 10}, {1280, 720, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.world.x << "," << c.world.y << "," << c.world.z);
        ExpectNear(cam.WorldToScreenPoint(c.world), c.screen, 0.05f);
    }
}

TEST(CameraView, TurnedCameraFollowsTheWorldFrame) {
    // A positive turn about +y turns forward towards +x; right then points to −z.
    CameraView cam = FrontCamera();
    cam.position = {1, 2, 3};
    cam.rotation = glm::angleAxis(glm::radians(90.0f), Vector3(0, 1, 0));
    ExpectNear(cam.forward(), {1, 0, 0});
    ExpectNear(cam.right(), {0, 0, -1});
    Vector3 ahead = cam.WorldToScreenPoint({11, 2, 3});
    ExpectNear(ahead, {640, 360, 10}, 0.05f);
    EXPECT_GT(cam.WorldToScreenPoint({11, 2, 1}).x, 640.0f);  // towards −z is to the right
    EXPECT_LT(cam.WorldToScreenPoint({-9, 2, 3}).z, 0.0f);    // behind the camera
}

TEST(CameraView, ScreenAndWorldRoundTrip) {
    CameraView cams[3] = {FrontCamera(), FrontCamera(), FrontCamera()};
    cams[1].position = {5, 1.5f, -20};
    cams[1].rotation = glm::angleAxis(glm::radians(-35.0f), glm::normalize(Vector3(0.2f, 1, 0.1f)));
    cams[1].fieldOfView = 45.0f;
    cams[2].orthographic = true;
    cams[2].orthographicSize = 8.0f;
    cams[2].rotation = LookRotationTowards({0, 10, 0}, {0, 0, 1});
    cams[2].position = {0, 10, 0};
    const Vector3 points[] = {{0, 0, 10}, {3, -2, 40}, {-7, 4, 15}};
    for (const CameraView& cam : cams) {
        for (const Vector3& p : points) {
            // p is in camera space, so the depth is 10, 40 or 15 whichever way the camera is
            // turned, and no point falls behind it.
            Vector3 world = cam.position + cam.rotation * p;
            Vector3 screen = cam.WorldToScreenPoint(world);
            ExpectNear(cam.ScreenToWorldPoint(screen), world, 2e-3f);
            // The ray through that pixel passes through the point.
            Ray ray = cam.ScreenPointToRay({screen.x, screen.y});
            // Projecting onto the ray gives the distance along it, so the check does not depend on
            // where the ray starts. It does need a direction of unit length.
            float along = glm::dot(world - ray.origin, ray.direction);
            ExpectNear(ray.GetPoint(along), world, 5e-3f);
        }
    }
}

TEST(CameraView, ViewportIsScreenOverPixelSize) {
    CameraView cam = FrontCamera();
    Vector3 w{1.5f, -0.5f, 12.0f};
    Vector3 v = cam.WorldToViewportPoint(w);
    Vector3 s = cam.WorldToScreenPoint(w);
    EXPECT_NEAR(v.x * 1280.0f, s.x, kTol);
    EXPECT_NEAR(v.y * 720.0f, s.y, kTol);
    EXPECT_NEAR(v.z, 12.0f, kTol);
}

TEST(CameraView, LookRotationTowardsHandlesStraightDown) {
    // Looking straight down makes forward parallel to the world's up, where the cross product of
    // the two is zero and gives no right axis. The unit length of the turned up vector shows that
    // no NaN came out; which way it points is left open.
    Quaternion q = LookRotationTowards({0, 10, 0}, {0, 0, 0});
    ExpectNear(q * kVectorForward, {0, -1, 0});
    EXPECT_NEAR(glm::length(q * kVectorUp), 1.0f, kTol);
}

}  // namespace
}  // namespace engine
