#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace {

constexpr float kDegrees = 57.29577951308232f;

float HorizontalFov(float verticalDegrees, float aspect) {
    return 2.0f * std::atan(std::tan(verticalDegrees / kDegrees * 0.5f) * aspect) * kDegrees;
}

// A camera that keeps the horizontal field of a 16:9 screen: wider screens keep the vertical
// field, narrower ones (portrait, square) widen it so the view across stays the same.
TEST(CameraFieldOfViewTest, KeepsTheHorizontalFieldOfTheKeptAspectOnNarrowerScreens) {
    engine::Engine engine;
    auto& camera = engine::GameObject::Create("Camera").AddComponent<engine::Camera>();
    camera.fieldOfView = 60.0f;
    camera.keepHorizontalFovOfAspect = 16.0f / 9.0f;
    const float landscapeAcross = HorizontalFov(60.0f, 16.0f / 9.0f);  // 91.5 degrees
    struct Case {
        int width;
        int height;
        float vertical;  // 0: work it out from the horizontal field
    };
    for (const Case c : {Case{1280, 720, 60.0f}, Case{1280, 576, 60.0f}, Case{2560, 1080, 60.0f},
                         Case{720, 1280, 0.0f}, Case{1000, 1000, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        engine::Input::state().SetScreenSize(c.width, c.height);
        const float aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
        const float vertical = camera.EffectiveFieldOfView();
        if (c.vertical > 0.0f) {
            EXPECT_FLOAT_EQ(vertical, c.vertical);
        } else {
            EXPECT_GT(vertical, 60.0f);
            EXPECT_NEAR(HorizontalFov(vertical, aspect), landscapeAcross, 0.01f);
        }
        EXPECT_FLOAT_EQ(camera.View().fieldOfView, vertical);  // what the renderer and culling use
    }
    // Off by default, and never wider than the limit however thin the screen.
    engine::Input::state().SetScreenSize(720, 1280);
    camera.keepHorizontalFovOfAspect = 0.0f;
    EXPECT_FLOAT_EQ(camera.EffectiveFieldOfView(), 60.0f);
    camera.keepHorizontalFovOfAspect = 16.0f / 9.0f;
    camera.fieldOfView = 120.0f;
    EXPECT_FLOAT_EQ(camera.EffectiveFieldOfView(), engine::Camera::kMaxFieldOfView);
    engine::Input::state().SetScreenSize(1280, 720);
}

}  // namespace
