// The lit test scene drawn for real: ground, coloured boxes, fog, sky. Checks the PNG as a
// player would see it: something is drawn, each box's colour is where the camera maths says the
// box is, the image is not mirrored, and fog swallows what is far away.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "RenderTestSupport.h"
#include "engine/render/NullRenderer.h"

namespace engine {
namespace {

using testing_support::Brightness;
using testing_support::Dominant;
using testing_support::LitColor;
using testing_support::RenderTest;
using testing_support::TestScene;

class RenderScene : public RenderTest {
protected:
    void Build() {
        scene.Add(MeshBuilder::Plane(400, 400, 8, 8), LitColor({0.45f, 0.5f, 0.42f}), {0, 0, 0});
        red = &scene.Add(MeshBuilder::Box({2, 2, 2}), LitColor({0.9f, 0.1f, 0.1f}), redPos);
        blue = &scene.Add(MeshBuilder::Box({2, 2, 2}), LitColor({0.1f, 0.2f, 0.95f}), bluePos);
        far = &scene.Add(MeshBuilder::Box({6, 6, 6}), LitColor({0.95f, 0.9f, 0.1f}), farPos);
        env.fog = true;
        env.fogColor = {0.7f, 0.72f, 0.75f, 1};
        env.fogStartDistance = 20.0f;
        env.fogEndDistance = 90.0f;
        env.sun.direction = {0.4f, -1.0f, 0.6f};
    }

    TestScene scene;
    TestScene::Object* red = nullptr;
    TestScene::Object* blue = nullptr;
    TestScene::Object* far = nullptr;
    const Vector3 redPos{-3, 1, 10};
    const Vector3 bluePos{3, 1, 10};
    const Vector3 farPos{0, 3, 140};
    RenderEnvironment env;
};

TEST_F(RenderScene, PngShowsBoxesWhereTheCameraPutsThemAndFogHidesTheFarOne) {
    Build();
    CameraView cam = LookingAt({0, 3, -2}, {0, 1, 10});
    std::vector<uint8_t> visible;
    RenderStats stats = renderer_->Render(cam, env, scene.Items(), &visible);
    EXPECT_EQ(stats.visible, 4);

    std::string path = (std::filesystem::temp_directory_path() / "kestova_render_scene.png").string();
    std::string error;
    ASSERT_TRUE(Screenshot::CaptureToPng(path, Size(), &error)) << error;
    auto png = Image::LoadPng(path, &error);
    ASSERT_TRUE(png.has_value()) << error;
    std::remove(path.c_str());
    ASSERT_EQ(png->width, Size().x);
    ASSERT_EQ(png->height, Size().y);
    EXPECT_FALSE(png->IsUniform());

    Vector3 r = cam.WorldToScreenPoint(redPos);
    Vector3 b = cam.WorldToScreenPoint(bluePos);
    // Left stays left: the red box at −x shows left of the blue one at +x.
    EXPECT_LT(r.x, b.x);
    Color32 atRed = png->At(static_cast<int>(r.x), static_cast<int>(r.y));
    Color32 atBlue = png->At(static_cast<int>(b.x), static_cast<int>(b.y));
    EXPECT_TRUE(Dominant(atRed, 0)) << int(atRed.r) << " " << int(atRed.g) << " " << int(atRed.b);
    EXPECT_TRUE(Dominant(atBlue, 2)) << int(atBlue.r) << " " << int(atBlue.g) << " " << int(atBlue.b);

    // The bottom row of the PNG is the ground near the camera, the top row is sky: y is not
    // upside down.
    Color32 top = png->At(Size().x / 2, Size().y - 2);
    Color32 bottom = png->At(Size().x / 2, 2);
    EXPECT_GT(top.b, top.r) << "sky at the top";
    EXPECT_GT(bottom.g, bottom.b) << "grass at the bottom";

    // Beyond the fog's end the yellow box is pure fog colour.
    Vector3 f = cam.WorldToScreenPoint(farPos);
    Color32 atFar = png->At(static_cast<int>(f.x), static_cast<int>(f.y));
    EXPECT_NEAR(atFar.r, 0.7f * 255, 4);
    EXPECT_NEAR(atFar.g, 0.72f * 255, 4);
    EXPECT_NEAR(atFar.b, 0.75f * 255, 4);

    // Without fog the same pixel is the box's yellow.
    env.fog = false;
    renderer_->Render(cam, env, scene.Items());
    Color32 clear = Capture().At(static_cast<int>(f.x), static_cast<int>(f.y));
    EXPECT_GT(clear.r, clear.b + 60);
    EXPECT_GT(clear.g, clear.b + 60);
}

TEST_F(RenderScene, GlAndNullRendererAgreeOnVisibility) {
    Build();
    scene.Add(MeshBuilder::Box(), LitColor(Color::Green()), {0, 1, -20});  // behind the camera
    scene.Add(MeshBuilder::Box(), LitColor(Color::Green()), {60, 1, 10});  // far to the side
    CameraView cam = LookingAt({0, 3, -2}, {0, 1, 10});
    env.shadows = ShadowQuality::Low;
    std::vector<uint8_t> glVisible, nullVisible;
    RenderStats g = renderer_->Render(cam, env, scene.Items(), &glVisible);
    NullRenderer headless;
    RenderStats n = headless.Render(cam, env, scene.Items(), &nullVisible);
    EXPECT_EQ(glVisible, nullVisible);
    EXPECT_EQ(glVisible, (std::vector<uint8_t>{1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(g.drawCalls, n.drawCalls);
    EXPECT_EQ(g.triangles, n.triangles);
    EXPECT_EQ(g.shadowCasterDraws, n.shadowCasterDraws);
}

TEST_F(RenderScene, SunShadowDarkensTheGroundBehindABox) {
    // Sun straight from −x: the box's shadow falls on the +x side.
    TestScene s;
    s.Add(MeshBuilder::Plane(200, 200), LitColor({0.8f, 0.8f, 0.8f}), {0, 0, 0});
    s.Add(MeshBuilder::Box({2, 4, 2}), LitColor({0.8f, 0.8f, 0.8f}), {0, 2, 10});
    RenderEnvironment e;
    e.sun.direction = {1.0f, -1.0f, 0.0f};
    e.sun.shadowStrength = 1.0f;
    e.ambientLight = {0.2f, 0.2f, 0.2f, 1};
    CameraView cam = LookingAt({0, 12, -4}, {0, 0, 10});
    Vector3 shaded = cam.WorldToScreenPoint({2.5f, 0, 10});
    Vector3 lit = cam.WorldToScreenPoint({-2.5f, 0, 10});

    for (ShadowQuality q : {ShadowQuality::Low, ShadowQuality::High}) {
        e.shadows = q;
        renderer_->Render(cam, e, s.Items());
        Image img = Capture();
        int dark = Brightness(img.At(int(shaded.x), int(shaded.y)));
        int bright = Brightness(img.At(int(lit.x), int(lit.y)));
        EXPECT_LT(dark * 2, bright) << "quality " << static_cast<int>(q);
    }
    e.shadows = ShadowQuality::Off;
    renderer_->Render(cam, e, s.Items());
    Image img = Capture();
    EXPECT_NEAR(Brightness(img.At(int(shaded.x), int(shaded.y))), Brightness(img.At(int(lit.x), int(lit.y))),
                6);
}

TEST_F(RenderScene, PropertyBlocksRecolourOneRendererOrOneSlot) {
    auto shared = LitColor(Color::Red());
    TestScene s;
    auto& left = s.Add(MeshBuilder::Box({2, 2, 2}), shared, {-3, 1, 10});
    auto& right = s.Add(MeshBuilder::Box({2, 2, 2}), shared, {3, 1, 10});
    right.block.SetColor("_Color", Color::Green());
    // Two slots on one mesh: the lower box is slot 0, the upper one slot 1.
    MeshBuilder b;
    b.AddBox({0, 0, 0}, {1.5f, 1.5f, 1.5f});
    b.BeginSubMesh();
    b.AddBox({0, 2, 0}, {1.5f, 1.5f, 1.5f});
    auto& two = s.Add(b.Build(), shared, {0, 1, 12});
    two.materials.push_back(shared);
    two.slotBlocks.resize(2);
    two.slotBlocks[1].SetColor("_Color", Color::Blue());

    RenderEnvironment e;
    CameraView cam = LookingAt({0, 3, -2}, {0, 1.5f, 10});
    renderer_->Render(cam, e, s.Items());
    Image img = Capture();
    auto at = [&](const Vector3& p) {
        Vector3 sp = cam.WorldToScreenPoint(p);
        return img.At(int(sp.x), int(sp.y));
    };
    EXPECT_TRUE(Dominant(at({-3, 1, 10}), 0));
    EXPECT_TRUE(Dominant(at({3, 1, 10}), 1));
    EXPECT_TRUE(Dominant(at({0, 1, 12}), 0));
    EXPECT_TRUE(Dominant(at({0, 3, 12}), 2));
    EXPECT_EQ(shared->color(), Color::Red());
    (void)left;
}

TEST_F(RenderScene, CarPaintMaskPicksThePaintColours) {
    // Vertex colours are the mask: red selects the primary, green the secondary colour.
    MeshBuilder b;
    b.SetColor({1, 0, 0, 1});
    b.AddBox({-1.5f, 0, 0}, {2, 2, 2});
    b.SetColor({0, 1, 0, 1});
    b.AddBox({1.5f, 0, 0}, {2, 2, 2});
    auto paint = Material::Create("CarPaint");
    TestScene s;
    auto& car = s.Add(b.Build(), paint, {0, 1, 10});
    car.block.SetColor("_DecalPrimaryColor", {0.1f, 0.2f, 0.9f, 1});
    car.block.SetColor("_DecalSecondaryColor", {0.9f, 0.8f, 0.1f, 1});
    RenderEnvironment e;
    CameraView cam = LookingAt({0, 2, 0}, {0, 1, 10});
    renderer_->Render(cam, e, s.Items());
    Image img = Capture();
    Vector3 l = cam.WorldToScreenPoint({-1.5f, 1, 9});
    Vector3 r = cam.WorldToScreenPoint({1.5f, 1, 9});
    Color32 primary = img.At(int(l.x), int(l.y));
    Color32 secondary = img.At(int(r.x), int(r.y));
    EXPECT_TRUE(Dominant(primary, 2)) << int(primary.r) << " " << int(primary.g) << " " << int(primary.b);
    EXPECT_GT(secondary.r, secondary.b + 60);
    EXPECT_GT(secondary.g, secondary.b + 60);

    // Glow adds the emission colour on top.
    car.block.SetColor("_EmissionColor", {0.0f, 0.5f, 0.0f, 1});
    car.block.SetFloat("_Glow", 2.0f);
    renderer_->Render(cam, e, s.Items());
    Color32 glowing = Capture().At(int(l.x), int(l.y));
    EXPECT_GE(glowing.g, 250);
}

// Vertex colours reach the screen as given: within a step of 1/255 in 0..1, and above 1 (a glow
// brighter than white, toned down by the material) without being clipped to white first.
TEST_F(RenderScene, VertexColoursSurviveTheGpuCopy) {
    struct Case {
        Color vertex;
        float material;
        int r, g, b;
    };
    const Case cases[] = {
        {{0.5f, 0.25f, 0.75f, 1.0f}, 1.0f, 128, 64, 191},
        {{2.0f, 0.5f, 1.0f, 1.0f}, 0.5f, 255, 64, 128},
    };
    for (const Case& c : cases) {
        TestScene s;
        auto mesh = MeshBuilder::Box({40.0f, 40.0f, 0.1f});
        mesh->SetColors(std::vector<Color>(static_cast<std::size_t>(mesh->vertexCount()), c.vertex));
        auto unlit = Material::Create("Unlit");
        unlit->SetMainColor({c.material, c.material, c.material, 1.0f});
        s.Add(mesh, unlit, {0, 0, 5});
        CameraView cam = LookingAt({0, 0, 0}, {0, 0, 1});
        renderer_->Render(cam, RenderEnvironment{}, s.Items());
        const Color32 p = Capture().At(Size().x / 2, Size().y / 2);
        EXPECT_NEAR(p.r, c.r, 2);
        EXPECT_NEAR(p.g, c.g, 2);
        EXPECT_NEAR(p.b, c.b, 2);
    }
}

}  // namespace
}  // namespace engine
