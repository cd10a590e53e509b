// Multisampling through the engine's frame: a slanted white box on black has stepped edges at the
// levels without it and blended edge pixels at the levels with it; the resolved frame is what the
// screenshot and the window show.
#include <gtest/gtest.h>

#include <string>

#include "RenderTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quat.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

using testing_support::Brightness;

// Each quality level is drawn by an engine of its own, and the level's sample count decides
// whether blended edge pixels must appear or must be absent.
class RenderMultisample : public testing_support::RenderTest {
protected:
    struct Edges {
        int blended = 0;  // pixels between 10 % and 90 % white over the middle rows
        int white = 0;
    };

    // Draws one frame at the given level, saves it as a PNG, reads that back and counts pixels in
    // the 20 rows around the middle.
    Edges Frame(int quality) {
        // The fixture's own renderer goes first, as the engine's RenderSystem draws to the same
        // window.
        renderer_.reset();
        Engine engine(EngineConfig{.headless = false});
        auto& render = engine.AddSystem<RenderSystem>(window_.get());
        QualitySettings::SetQualityLevel(quality);
        GameObject& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        Camera& camera = cam.AddComponent<Camera>();
        camera.clearFlags = CameraClearFlags::SolidColor;
        camera.backgroundColor = Color(0, 0, 0, 1);
        GameObject& box = GameObject::Create("Box");
        box.transform().SetPosition({0, 0, 5});
        // The tilt matters: upright sides would run along the pixel columns and could leave no
        // partly covered pixels to count.
        box.transform().SetRotation(Quat::Euler(0, 0, 20));
        auto white = Material::Create("Unlit");
        white->SetMainColor(Color(1, 1, 1, 1));
        MeshRenderer::Attach(box, MeshBuilder::Box({2, 2, 0.1f}), white);
        engine.Step(1.0f / 60.0f);

        const std::string path = testing::TempDir() + "kestova_msaa_" + std::to_string(quality) + ".png";
        std::string error;
        // EXPECT, not ASSERT: a fatal assertion returns void, which a function returning Edges
        // cannot do.
        EXPECT_TRUE(render.SaveScreenshot(path, &error)) << error;
        auto png = Image::LoadPng(path, &error);
        std::remove(path.c_str());
        Edges e;
        // An unreadable picture gives zero counts, which the caller's check on white pixels turns
        // into a failure.
        if (!png) return e;
        for (int y = png->height / 2 - 10; y < png->height / 2 + 10; ++y)
            for (int x = 0; x < png->width; ++x) {
                // Brightness is r + g + b, 0 to 765. In integer maths the limits are 76 and 688,
                // so 77 to 687 counts as blended and 688 upwards as white.
                const int b = Brightness(png->At(x, y));
                e.white += b >= 765 * 9 / 10 ? 1 : 0;
                e.blended += b > 765 / 10 && b < 765 * 9 / 10 ? 1 : 0;
            }
        return e;
    }
};

TEST_F(RenderMultisample, HigherLevelsBlendTheEdges) {
    for (int level = 0; level < QualitySettings::count(); ++level) {
        SCOPED_TRACE(QualitySettings::levels()[static_cast<std::size_t>(level)].name);
        const Edges e = Frame(level);
        // Must come before the edge checks: an empty picture has no blended pixels either and
        // would pass as a level without multisampling.
        ASSERT_GT(e.white, 1000) << "the box shows";
        // Two edges over 20 rows make about 40 crossings; half of them blended is enough.
        if (QualitySettings::levels()[static_cast<std::size_t>(level)].msaaSamples > 1)
            EXPECT_GE(e.blended, 20) << "two slanted edges over 20 rows";
        else
            EXPECT_EQ(e.blended, 0) << "without multisampling an edge pixel is in or out";
    }
}

TEST(QualityLevels, MultisamplingFromVeryHighUp) {
    for (const QualityLevel& level : QualitySettings::levels()) {
        SCOPED_TRACE(level.name);
        const bool high = level.name == "Very High" || level.name == "Ultra";
        EXPECT_EQ(level.msaaSamples, high ? 4 : 0);
    }
}

}  // namespace
}  // namespace engine

// A first start on a software rasteriser stays below the multisampled levels; graphics hardware
// starts at the top.
TEST(QualityFirstStart, ASoftwareRendererStartsBelowTheMultisampledLevels) {
    engine::Engine engine;
    // One hardware string also contains "LLVM", so matching on that word alone would fail here. An
    // empty name counts as hardware.
    const struct {
        const char* renderer;
        int level;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", engine::QualitySettings::kSoftwareRendererLevel},
        {"softpipe", engine::QualitySettings::kSoftwareRendererLevel},
        {"Software Rasterizer", engine::QualitySettings::kSoftwareRendererLevel},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 5},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", 5},
        {"", 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::QualitySettings::FirstStartLevel(c.renderer), c.level) << c.renderer;
    // Ties the constant to the table: reordering the levels so that it lands on a multisampled one
    // fails here.
    EXPECT_EQ(engine::QualitySettings::levels()[engine::QualitySettings::kSoftwareRendererLevel].msaaSamples,
              0);
}
