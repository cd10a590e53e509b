// The 2D layer drawn through ImGui with the engine's own GL code, in bottom-left screen space.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/ImGuiLayer.h"
#include "engine/render/Texture2D.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

using testing_support::Brightness;
using testing_support::RenderTest;

class RenderUi : public RenderTest {};

TEST_F(RenderUi, ShapesImagesAndTextLandWhereScreenSpaceSays) {
    ImGuiLayer ui;
    EXPECT_TRUE(ui.usingDejaVu());
    // Black everywhere first, so a pixel that is not black later was drawn by the UI.
    renderer_->Clear(Color::Black());
    ui.BeginFrame(Size(), 1.0f / 60.0f);
    Canvas2D& c = ui.Canvas();
    c.FillRect({10, 10, 100, 40}, Color::Red());     // near the bottom-left corner
    c.FillRect({10, 300, 100, 40}, Color::Green());  // near the top-left corner
    c.PushClipRect({200, 0, 50, 360});
    c.FillRect({150, 100, 200, 50}, Color::Blue());  // only 200..250 survives the clip
    c.PopClipRect();
    Texture2D checker(2, 2);
    // Point filtering keeps each texel flat: at 100 by 100 pixels the image splits into four
    // blocks of 50, whose colours do not blend.
    checker.filterMode = FilterMode::Point;
    checker.SetPixel(0, 0, Color::Red());
    checker.SetPixel(1, 1, Color::Green());
    c.DrawImage(checker, {400, 50, 100, 100});
    Rect textBox{300, 250, 300, 60};
    c.TextInRect(textBox, "Kestova 123", 48, Color::White());
    ui.EndFrame();
    EXPECT_GT(ui.lastVertexCount(), 0);

    Image img = Capture();
    // Allows each channel to be off by up to 7, so small rounding differences do not fail the
    // test.
    auto is = [](Color32 p, int r, int g, int b) {
        return std::abs(p.r - r) < 8 && std::abs(p.g - g) < 8 && std::abs(p.b - b) < 8;
    };
    EXPECT_TRUE(is(img.At(60, 30), 255, 0, 0));
    EXPECT_TRUE(is(img.At(60, 320), 0, 255, 0));
    // The bar covers x 150..350. The points 190 and 260 below lie inside it but outside the clip
    // at 200..250, so they must stay black.
    EXPECT_TRUE(is(img.At(225, 125), 0, 0, 255));
    EXPECT_TRUE(is(img.At(190, 125), 0, 0, 0)) << "clipped away";
    EXPECT_TRUE(is(img.At(260, 125), 0, 0, 0)) << "clipped away";
    // Texture v = 0 is its bottom row: red bottom-left, green top-right.
    EXPECT_TRUE(is(img.At(425, 75), 255, 0, 0));
    // The image starts at (400, 50), so (425, 75) is the middle of its bottom-left block and (475,
    // 125) that of its top-right one.
    EXPECT_TRUE(is(img.At(475, 125), 0, 255, 0));

    // The text left ink inside its box and nothing far outside it.
    int inkInside = 0;
    // Scans the area of textBox, x 300..600 and y 250..310, adding 1 for each pixel brighter than
    // the threshold.
    for (int y = 250; y < 310; ++y)
        for (int x = 300; x < 600; ++x) inkInside += Brightness(img.At(x, y)) > 300;
    EXPECT_GT(inkInside, 200);
    Vector2 size = c.MeasureText("Kestova 123", 48);
    EXPECT_GT(size.x, 150.0f);
    // Below 300 also means that the text fits the width of textBox.
    EXPECT_LT(size.x, 300.0f);
    EXPECT_NEAR(size.y, 48.0f, 1.0f);
}

TEST_F(RenderUi, DrawsOverTheSceneWithoutBreakingTheNextFrame) {
    ImGuiLayer ui;
    auto box = MeshBuilder::Box({2, 2, 2});
    std::vector<std::shared_ptr<Material>> mats{testing_support::LitColor(Color::Red())};
    DrawItem d;
    // The item gets a bare pointer, so box has to stay alive through both frames.
    d.mesh = box.get();
    d.materials = mats;
    d.localToWorld = glm::translate(Matrix4x4(1.0f), Vector3(0, 0, 6));
    // Computed from localToWorld, so the matrix must be set first; the box sits 6 units ahead of
    // the camera, in the middle of the picture.
    d.worldBounds = GeometryUtility::TransformBounds(box->bounds(), d.localToWorld);
    CameraView cam = LookingAt({0, 0, 0}, {0, 0, 1});
    // The second round is the real check: the scene must come out right again after the UI has
    // drawn with the same GL context.
    for (int frame = 0; frame < 2; ++frame) {
        renderer_->Render(cam, RenderEnvironment{}, std::span<const DrawItem>(&d, 1));
        ui.BeginFrame(Size(), 1.0f / 60.0f);
        ui.Canvas().FillRect({0, 0, 50, 50}, {1, 1, 1, 0.5f});
        ui.EndFrame();
        Image img = Capture();
        Color32 centre = img.At(Size().x / 2, Size().y / 2);
        EXPECT_GT(centre.r, 150) << "frame " << frame;
        EXPECT_LT(centre.g, 60) << "frame " << frame;
        // Half-transparent white over the sky: lighter than the sky, not opaque white.
        Color32 corner = img.At(10, 10);
        // (10, 10) lies inside the 50 by 50 square and (60, 10) just outside it on the same row.
        EXPECT_GT(Brightness(corner), Brightness(img.At(60, 10)));
        EXPECT_LT(Brightness(corner), 3 * 250);
    }
}

TEST_F(RenderUi, TextIsCondensedBoldWithDigitsOfOneWidthAndFallsBackWhenTheFaceIsMissing) {
    ImGuiLayer ui;
    EXPECT_EQ(ui.fontFile(), "DejaVuSansCondensed-Bold.ttf");
    ui.BeginFrame(Size(), 1.0f / 60.0f);
    for (float size : {16.0f, 22.0f, 34.0f, 48.0f, 64.0f, 96.0f}) {
        // The width of four zeros is the measure for every other group of four digits, so a
        // changing number keeps its width at each tested size.
        const float width = ui.Canvas().MeasureText("0000", size).x;
        EXPECT_GT(width, size);
        for (const char* digits : {"1111", "8888", "7171", "4096"})
            EXPECT_FLOAT_EQ(ui.Canvas().MeasureText(digits, size).x, width) << digits << " at " << size;
    }
    ui.EndFrame();

    // Without the condensed face the bold one, without any DejaVu the built-in font.
    struct Case {
        std::vector<const char*> files;
        const char* used;
    } cases[] = {
        {{"DejaVuSans-Bold.ttf", "DejaVuSans.ttf"}, "DejaVuSans-Bold.ttf"},
        {{"DejaVuSans.ttf"}, "DejaVuSans.ttf"},
        {{}, ""},
    };
    const std::filesystem::path system = "/usr/share/fonts/truetype/dejavu";
    for (const Case& c : cases) {
        ::testing_support::TempDir dir;
        // The folder holds only the chosen faces, so the layer has to fall back. The copy throws
        // if the system lacks the DejaVu fonts.
        for (const char* f : c.files) std::filesystem::copy_file(system / f, dir.Path() / f);
        ImGuiLayer fallback(dir.Path().string());
        // With no face in the folder the name is empty and usingDejaVu is false.
        EXPECT_EQ(fallback.fontFile(), c.used);
        EXPECT_EQ(fallback.usingDejaVu(), !c.files.empty());
    }
}

}  // namespace
}  // namespace engine
