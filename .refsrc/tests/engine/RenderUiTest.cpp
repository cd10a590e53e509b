// The 2D layer drawn through ImGui with the engine's own GL code, in bottom-left screen space.
#include <gtest/gtest.h>

#include <algorithm>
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

// Draws through ImGuiLayer into the fixture's window and judges the result by pixels read back, by
// measured text sizes and by draw counts. A frame is BeginFrame, then calls on the Canvas, then
// EndFrame; captures and counts are taken after EndFrame. Canvas rectangles and Image::At share
// the same bottom-left origin, so a shape's coordinates can be probed directly. MeasureStroke
// turns a captured row into outline widths for the last test.
class RenderUi : public RenderTest {};

TEST_F(RenderUi, ShapesImagesAndTextLandWhereScreenSpaceSays) {
    ImGuiLayer ui;
    EXPECT_TRUE(ui.usingDejaVu());
    // Black makes every unpainted pixel zero, which the clipping checks rely on.
    renderer_->Clear(Color::Black());
    ui.BeginFrame(Size(), 1.0f / 60.0f);
    Canvas2D& c = ui.Canvas();
    c.FillRect({10, 10, 100, 40}, Color::Red());     // near the bottom-left corner
    c.FillRect({10, 300, 100, 40}, Color::Green());  // near the top-left corner
    c.PushClipRect({200, 0, 50, 360});
    // The fill spans x 150 to 350, so the probes at 190 and 260 lie inside it but outside the
    // clip, and 225 lies inside both.
    c.FillRect({150, 100, 200, 50}, Color::Blue());  // only 200..250 survives the clip
    c.PopClipRect();
    Texture2D checker(2, 2);
    // Point filtering keeps each texel a flat block of 50 by 50 pixels, so (425, 75) is the middle
    // of texel (0, 0) and (475, 125) the middle of texel (1, 1).
    checker.filterMode = FilterMode::Point;
    checker.SetPixel(0, 0, Color::Red());
    checker.SetPixel(1, 1, Color::Green());
    c.DrawImage(checker, {400, 50, 100, 100});
    Rect textBox{300, 250, 300, 60};
    c.TextInRect(textBox, "Kestova 123", 48, Color::White());
    ui.EndFrame();
    EXPECT_GT(ui.lastVertexCount(), 0);

    Image img = Capture();
    auto is = [](Color32 p, int r, int g, int b) {
        return std::abs(p.r - r) < 8 && std::abs(p.g - g) < 8 && std::abs(p.b - b) < 8;
    };
    EXPECT_TRUE(is(img.At(60, 30), 255, 0, 0));
    EXPECT_TRUE(is(img.At(60, 320), 0, 255, 0));
    EXPECT_TRUE(is(img.At(225, 125), 0, 0, 255));
    EXPECT_TRUE(is(img.At(190, 125), 0, 0, 0)) << "clipped away";
    EXPECT_TRUE(is(img.At(260, 125), 0, 0, 0)) << "clipped away";
    // Texture v = 0 is its bottom row: red bottom-left, green top-right.
    EXPECT_TRUE(is(img.At(425, 75), 255, 0, 0));
    EXPECT_TRUE(is(img.At(475, 125), 0, 255, 0));

    // The text left ink inside its box and nothing far outside it.
    int inkInside = 0;
    // The loops cover exactly textBox; a pixel counts as ink above 300 of the possible 765.
    for (int y = 250; y < 310; ++y)
        for (int x = 300; x < 600; ++x) inkInside += Brightness(img.At(x, y)) > 300;
    EXPECT_GT(inkInside, 200);
    Vector2 size = c.MeasureText("Kestova 123", 48);
    EXPECT_GT(size.x, 150.0f);
    EXPECT_LT(size.x, 300.0f);
    EXPECT_NEAR(size.y, 48.0f, 1.0f);
}

TEST_F(RenderUi, DrawsOverTheSceneWithoutBreakingTheNextFrame) {
    ImGuiLayer ui;
    auto box = MeshBuilder::Box({2, 2, 2});
    std::vector<std::shared_ptr<Material>> mats{testing_support::LitColor(Color::Red())};
    DrawItem d;
    d.mesh = box.get();
    // The item only views this vector and points at the mesh, so mats and box must outlive both
    // Render calls.
    d.materials = mats;
    d.localToWorld = glm::translate(Matrix4x4(1.0f), Vector3(0, 0, 6));
    d.worldBounds = GeometryUtility::TransformBounds(box->bounds(), d.localToWorld);
    CameraView cam = LookingAt({0, 0, 0}, {0, 0, 1});
    // The second pass is the point of the loop: GL state left behind by the 2D layer in frame 0
    // would spoil the scene drawn in frame 1.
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
        // Both probes are on row 10, one inside the 50-pixel square and one just right of it, so
        // they compare the same height of sky with and without the white.
        EXPECT_GT(Brightness(corner), Brightness(img.At(60, 10)));
        EXPECT_LT(Brightness(corner), 3 * 250);
    }
}

TEST_F(RenderUi, TextIsCondensedBoldWithDigitsOfOneWidthAndFallsBackWhenTheFaceIsMissing) {
    ImGuiLayer ui;
    EXPECT_EQ(ui.fontFile(), "DejaVuSansCondensed-Bold.ttf");
    ui.BeginFrame(Size(), 1.0f / 60.0f);
    for (float size : {16.0f, 22.0f, 34.0f, 48.0f, 64.0f, 96.0f}) {
        // Four zeros set the reference width for this size; strings of narrow, wide and mixed
        // digits must then match it, so a changing number does not shift its layout.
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
        // copy_file throws when the source is absent, so this test needs both DejaVu faces
        // installed in the system folder.
        for (const char* f : c.files) std::filesystem::copy_file(system / f, dir.Path() / f);
        // Declared after dir, so the layer is destroyed before its font folder is deleted.
        ImGuiLayer fallback(dir.Path().string());
        EXPECT_EQ(fallback.fontFile(), c.used);
        EXPECT_EQ(fallback.usingDejaVu(), !c.files.empty());
    }
}

// Across the upright stroke of an "I" on grey: how much darker than the grey the pixels beside the
// white stroke are, summed, on each side (in pixels of full black).
struct StrokeOutline {
    float left = 0.0f, right = 0.0f;
    bool found = false;
};
StrokeOutline MeasureStroke(const Image& img, int row) {
    // The brightness of the 128 grey background, 384; the caller must clear to that grey for the
    // sums to mean pixels.
    constexpr float kGrey = 3 * 128.0f;
    StrokeOutline m;
    int first = -1, last = -1;
    for (int x = 0; x < img.width; ++x)
        if (Brightness(img.At(x, row)) > 600) {
            if (first < 0) first = x;
            last = x;
        }
    // Covers a row without white too, as first is then -1. The 10-pixel margin keeps the 8 reads
    // on each side inside the image.
    if (first < 10 || last + 10 >= img.width) return m;
    m.found = true;
    for (int k = 1; k <= 8; ++k) {
        // A black pixel adds 1 and one of brightness 192 adds 0.5, so two black and one half-dark
        // give 2.5. Pixels lighter than the grey, such as the stroke's soft edge, add 0 instead of
        // subtracting.
        m.left += std::max(0.0f, kGrey - static_cast<float>(Brightness(img.At(first - k, row)))) / kGrey;
        m.right += std::max(0.0f, kGrey - static_cast<float>(Brightness(img.At(last + k, row)))) / kGrey;
    }
    return m;
}

TEST_F(RenderUi, AnOutlineIsAsWideAsAskedOnEverySideAndCostsNoDrawCommand) {
    ImGuiLayer ui;
    ASSERT_TRUE(ui.usingDejaVu());
    const Color grey(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1.0f);
    const Rect box{220, 100, 200, 160};
    struct Case {
        float size, width, expected;  // pixels; expected: the black's width beside the stroke
    } cases[] = {
        {64, 0.0f, 0.0f}, {64, 1.0f, 1.0f},  {64, 2.5f, 2.5f}, {22, 1.5f, 1.5f},
        {96, 2.0f, 2.0f}, {64, 10.0f, 2.5f},  // wider than the atlas' distances reach: held at their limit
    };
    for (const Case& c : cases) {
        renderer_->Clear(grey);
        ui.BeginFrame(Size(), 1.0f / 60.0f);
        ui.Canvas().TextInRect(box, "I", c.size, Color::White(), TextAnchor::MiddleCenter, Color::Black(),
                               c.width);
        ui.EndFrame();
        // Read now, because the plain-text frame below replaces the count.
        const int outlinedCommands = ui.lastDrawCommandCount();
        // Row 180 is the vertical middle of the box (100 + 160 / 2), where the centred "I" is only
        // its upright stroke.
        const StrokeOutline m = MeasureStroke(Capture(), 180);
        ASSERT_TRUE(m.found) << c.size;
        EXPECT_NEAR(m.left, c.expected, 0.75f) << c.size << " px, outline " << c.width;
        EXPECT_NEAR(m.right, c.expected, 0.75f) << c.size << " px, outline " << c.width;
        // Tighter than the width checks, so an outline shifted to one side fails even if both
        // widths pass.
        EXPECT_NEAR(m.left, m.right, 0.5f) << c.size << " px, outline " << c.width;

        // Drawn over the old picture without a clear, since only the number of draw commands is
        // compared.
        ui.BeginFrame(Size(), 1.0f / 60.0f);
        ui.Canvas().TextInRect(box, "I", c.size, Color::White());
        ui.EndFrame();
        EXPECT_EQ(outlinedCommands, ui.lastDrawCommandCount()) << "the outline shares the text's draw";
    }
}

}  // namespace
}  // namespace engine
