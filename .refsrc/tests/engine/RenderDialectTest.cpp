// Every built-in program in the browser's GLSL dialect (ES 3.00). A desktop context that can
// compile ES 3.00 shaders (ARB_ES3_compatibility, as Mesa's llvmpipe has) builds each program
// from the same bodies with the ES header, and the picture must match the desktop dialect's: a
// shader body that uses something WebGL2 lacks fails here, not first in a browser.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cstdlib>

#include "RenderTestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/ImGuiLayer.h"
#include "engine/render/ShaderDialect.h"

namespace engine {
namespace {

using testing_support::LitColor;
using testing_support::RenderTest;
using testing_support::TestScene;

TEST(ShaderDialectText, EachDialectPutsItsOwnHeaderInFrontOfTheSameBody) {
    const std::string body = "void main() {}\n";
    struct Case {
        GlslDialect dialect;
        ShaderStage stage;
        const char* firstLine;
        bool precision;
    };
    const Case cases[] = {
        {GlslDialect::Desktop330, ShaderStage::Vertex, "#version 330 core\n", false},
        {GlslDialect::Desktop330, ShaderStage::Fragment, "#version 330 core\n", false},
        {GlslDialect::Es300, ShaderStage::Vertex, "#version 300 es\n", false},
        {GlslDialect::Es300, ShaderStage::Fragment, "#version 300 es\n", true},
    };
    for (const Case& c : cases) {
        std::string text = ShaderDialect::Compose(c.dialect, c.stage, body);
        SCOPED_TRACE(text);
        EXPECT_EQ(text.rfind(c.firstLine, 0), 0u);
        EXPECT_EQ(text.substr(text.size() - body.size()), body);
        EXPECT_EQ(text.find("precision highp float;") != std::string::npos, c.precision);
        EXPECT_EQ(text.find("precision highp sampler2DShadow;") != std::string::npos, c.precision);
    }
    EXPECT_EQ(ShaderDialect::Current(), ShaderDialect::Native());
}

class RenderDialect : public RenderTest {
protected:
    void TearDown() override {
        ShaderDialect::Override(std::nullopt);
        RenderTest::TearDown();
    }

    // Sky, shadow depth, every surface shader, blended particles, the blur and composite passes
    // and the UI: each program the renderer has draws a part of this picture.
    Image Draw() {
        TestScene scene;
        scene.Add(MeshBuilder::Plane(200, 200, 4, 4), LitColor({0.45f, 0.5f, 0.42f}), {0, 0, 0});
        scene.Add(MeshBuilder::Box({2, 2, 2}), LitColor({0.9f, 0.1f, 0.1f}), {-3, 1, 10});
        auto paint = Material::Create("CarPaint");
        paint->SetColor("_DecalPrimaryColor", {0.1f, 0.3f, 0.9f, 1});
        scene.Add(MeshBuilder::Box({2, 2, 2}), paint, {3, 1, 10});
        auto unlit = Material::Create("Unlit");
        unlit->SetMainColor({0.95f, 0.9f, 0.1f});
        scene.Add(MeshBuilder::Box({1, 1, 1}), unlit, {0, 0.5f, 7});
        auto glow = Material::Create("Particles");
        glow->blendMode = BlendMode::Additive;
        glow->SetMainColor({0.4f, 0.2f, 0.0f});
        scene.Add(MeshBuilder::Box({3, 3, 0.1f}), glow, {0, 2.5f, 12}).castShadows = false;

        RenderEnvironment env;
        env.fog = true;
        env.fogStartDistance = 30.0f;
        env.fogEndDistance = 150.0f;
        env.sun.direction = {0.4f, -1.0f, 0.6f};
        env.shadows = ShadowQuality::High;
        CameraView cam = LookingAt({0, 4, -3}, {0, 1, 10});
        renderer_->Render(cam, env, scene.Items());
        BlurPass blur;
        blur.iterations = 1;
        blur.spread = 0.5f;
        blur.dim = 0.1f;
        renderer_->PostBlur(Size(), blur);

        ImGuiLayer ui;
        ui.BeginFrame(Size(), 1.0f / 60.0f);
        ui.Canvas().FillRect({10, 10, 80, 30}, Color::Green());
        ui.Canvas().TextInRect({100, 10, 200, 40}, "Kestova", 32, Color::White());
        ui.EndFrame();
        return Capture();
    }
};

TEST_F(RenderDialect, EveryProgramBuildsInTheBrowserDialectAndDrawsTheSamePicture) {
    LogCapture log;
    Image desktop = Draw();
    ASSERT_TRUE(log.Messages(LogType::Error).empty()) << log.Messages(LogType::Error).front();
    ASSERT_FALSE(desktop.IsUniform());

    // A new context, so that every program is compiled again, now in the ES dialect.
    // The base's teardown only: this fixture's own would put the desktop dialect back.
    RenderTest::TearDown();  // NOLINT(bugprone-parent-virtual-call)
    ShaderDialect::Override(GlslDialect::Es300);
    SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (!epoxy_has_gl_extension("GL_ARB_ES3_compatibility"))
        GTEST_SKIP() << "this GL cannot compile GLSL ES 3.00 shaders";
    Image es = Draw();
    for (const std::string& m : log.Messages(LogType::Error)) ADD_FAILURE() << m;

    ASSERT_EQ(es.width, desktop.width);
    ASSERT_EQ(es.height, desktop.height);
    // Same maths at the same precision: only rounding may differ.
    long total = 0;
    int off = 0;
    for (int y = 0; y < es.height; ++y) {
        for (int x = 0; x < es.width; ++x) {
            Color32 a = desktop.At(x, y), b = es.At(x, y);
            int d = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            total += d;
            off += d > 12;
        }
    }
    const int pixels = es.width * es.height;
    EXPECT_LT(off, pixels / 1000) << "pixels that differ clearly";
    EXPECT_LT(static_cast<double>(total) / pixels, 1.0) << "mean difference per pixel";
}

}  // namespace
}  // namespace engine
