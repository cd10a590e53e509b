// The engine's frame loop drawing a scene of game objects into a real window, then the screenshot
// of that frame: the path `kestova --screenshot` takes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "RenderTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

using testing_support::Dominant;
using testing_support::LitColor;
using testing_support::RenderTest;

using RenderSystemFrame = RenderTest;

// Builds a lit, fogged scene inside an Engine that draws to the fixture's window, steps a few
// frames, then judges the result twice: by what the render system and input report, and by the
// pixels of a screenshot. The picture goes to disk as a PNG and is loaded back, and the pixels to
// sample come from projecting world positions through the main camera. All of this stays inside
// the block where the engine lives, since the camera is still needed after the last frame.
TEST_F(RenderSystemFrame, FrameLoopDrawsTheSceneThroughTheMainCamera) {
    renderer_.reset();  // the render system brings its own
    {
        Engine engine(EngineConfig{.headless = false});
        auto& input = engine.AddSystem<InputSystem>();
        auto& render = engine.AddSystem<RenderSystem>(window_.get());
        render.ConnectInput(input);

        GameObject& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>();
        cam.transform().SetPosition({0, 3, -2});
        cam.transform().LookAt({0, 1, 10});
        GameObject& sun = GameObject::Create("Sun");
        sun.AddComponent<Light>();
        sun.transform().LookAt({0.4f, -1.0f, 0.6f});
        RenderSettings::Current().fog = true;
        RenderSettings::Current().fogStartDistance = 20.0f;
        // The boxes stand about 12.5 units from the eye, short of the 20 where fog starts, so fog
        // cannot wash out the colours sampled below.
        RenderSettings::Current().fogEndDistance = 90.0f;

        GameObject& ground = GameObject::Create("Ground");
        MeshRenderer::Attach(ground, MeshBuilder::Plane(300, 300, 4, 4), LitColor({0.45f, 0.5f, 0.42f}));
        GameObject& red = GameObject::Create("Red");
        red.transform().SetPosition({-3, 1, 10});
        MeshRenderer& redBox =
            MeshRenderer::Attach(red, MeshBuilder::Box({2, 2, 2}), LitColor({0.9f, 0.1f, 0.1f}));
        GameObject& green = GameObject::Create("Green");
        green.transform().SetPosition({3, 1, 10});
        MeshRenderer::Attach(green, MeshBuilder::Box({2, 2, 2}), LitColor({0.1f, 0.8f, 0.1f}));
        GameObject& gone = GameObject::Create("Gone");
        gone.transform().SetPosition({0, 1, 8});
        MeshRenderer::Attach(gone, MeshBuilder::Box({1.5f, 1.5f, 1.5f}), LitColor({0.1f, 0.1f, 0.9f}));
        // The blue box is complete and in view, so only its inactive state can keep it out of the
        // picture.
        gone.SetActive(false);

        engine.StepFrames(3);
        // One after three frames: the count is per frame, not a running total.
        EXPECT_EQ(render.camerasRendered(), 1);
        EXPECT_TRUE(redBox.isVisible());
        EXPECT_EQ(Input::state().screenWidth(), Size().x);

        std::string path = (std::filesystem::temp_directory_path() / "kestova_render_system.png").string();
        std::string error;
        ASSERT_TRUE(render.SaveScreenshot(path, &error)) << error;
        auto png = Image::LoadPng(path, &error);
        // Removed before the assertion that can leave the test, so a failed load leaves no file
        // behind.
        std::remove(path.c_str());
        ASSERT_TRUE(png.has_value()) << error;
        EXPECT_FALSE(png->IsUniform());

        Camera* main = Camera::main();
        ASSERT_NE(main, nullptr);
        auto at = [&](const Vector3& p) {
            Vector3 s = main->WorldToScreenPoint(p);
            return png->At(static_cast<int>(s.x), static_cast<int>(s.y));
        };
        EXPECT_TRUE(Dominant(at({-3, 1, 10}), 0));
        EXPECT_TRUE(Dominant(at({3, 1, 10}), 1));
        // The inactive blue box left no trace where it would be.
        Color32 where = at({0, 1.2f, 8});
        // The point lies inside the blue box, so a drawn box would cover it. Without it the line
        // of sight passes between the other two and meets the ground near z = 14.7. The margin of
        // 20 instead of 40 makes even a faint blue fail.
        EXPECT_FALSE(Dominant(where, 2, 20)) << int(where.r) << " " << int(where.g) << " " << int(where.b);
    }
}

}  // namespace
}  // namespace engine
