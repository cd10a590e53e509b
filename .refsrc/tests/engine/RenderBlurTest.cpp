// The menu blur on a real frame: a sharp white box on black becomes a soft ramp at the edge when
// blurred; at quality levels below the blur's minimum the frame is only dimmed and stays sharp.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "RenderTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"

namespace {

using namespace engine;
using engine::testing_support::Brightness;

class RenderBlur : public engine::testing_support::RenderTest {
protected:
    struct Row {
        int soft = 0;  // pixels between 10 % and 90 % of the box's brightness
        int brightest = 0;
    };

    // Renders the box through the engine's frame with the given blur (none when spread is 0) and
    // measures the middle row.
    Row Frame(int quality, float spread, int iterations) {
        renderer_.reset();
        Engine engine(EngineConfig{.headless = false});
        auto& render = engine.AddSystem<RenderSystem>(window_.get());
        QualitySettings::SetQualityLevel(quality);
        GameObject& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        Camera& camera = cam.AddComponent<Camera>();
        camera.clearFlags = CameraClearFlags::SolidColor;
        camera.backgroundColor = Color(0, 0, 0, 1);
        auto& blur = cam.AddComponent<BlurEffect>();
        blur.spread = spread;
        blur.iterations = iterations;
        blur.dimming = 0.3f;
        GameObject& box = GameObject::Create("Box");
        box.transform().SetPosition({0, 0, 5});
        auto white = Material::Create("Unlit");
        white->SetMainColor(Color(1, 1, 1, 1));
        MeshRenderer::Attach(box, MeshBuilder::Box({2, 2, 0.1f}), white);
        engine.Step(1.0f / 60.0f);

        std::string path =
            (std::filesystem::temp_directory_path() /
             ("kestova_blur_" + std::to_string(quality) + "_" + std::to_string(iterations) + ".png"))
                .string();
        std::string error;
        EXPECT_TRUE(render.SaveScreenshot(path, &error)) << error;
        auto png = Image::LoadPng(path, &error);
        const char* keep = std::getenv("KESTOVA_KEEP_SCREENSHOTS");
        if (!(keep && std::string(keep) == "1")) std::remove(path.c_str());
        Row row;
        if (!png) return row;
        const int y = png->height / 2;
        for (int x = 0; x < png->width; ++x)
            row.brightest = std::max(row.brightest, Brightness(png->At(x, y)));
        for (int x = 0; x < png->width; ++x) {
            int b = Brightness(png->At(x, y));
            row.soft += b > row.brightest / 10 && b < row.brightest * 9 / 10 ? 1 : 0;
        }
        return row;
    }
};

TEST_F(RenderBlur, BlurSoftensEdgesAndLowQualityOnlyDims) {
    const Row sharp = Frame(5, 0.0f, 3);
    const Row blurred = Frame(5, 1.5f, 3);
    const Row dimmed = Frame(0, 1.5f, 3);
    ASSERT_GT(sharp.brightest, 600) << "the box shows white";
    EXPECT_LE(sharp.soft, 4) << "two sharp edges";
    EXPECT_GE(blurred.soft, 12) << "both edges ramp over several pixels";
    EXPECT_LE(dimmed.soft, 4) << "dimming keeps the edges sharp";
    EXPECT_NEAR(dimmed.brightest, sharp.brightest * 0.7, 20) << "darkened by the dimming";
}

}  // namespace
