#pragma once
// ImGui as the engine's 2D drawing backend: the UI widgets draw shapes, images and text through
// Canvas2D into ImGui's draw lists, and this layer turns them into GL draws with its own code.
// Developer overlays may also use ImGui windows directly between BeginFrame and EndFrame.
//
// The font is DejaVu Sans from the system's font folder, rasterised at a few sizes so that large
// and small texts both stay sharp; without it ImGui's built-in font is used.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Types.h"
#include "engine/render/Canvas2D.h"

struct ImFont;
struct ImGuiContext;
struct ImDrawData;

namespace engine {

struct RawInput;
class Texture2D;

class ImGuiLayer {
public:
    // `fontDirectory` holds DejaVuSansCondensed-Bold.ttf, or as fallbacks DejaVuSans-Bold.ttf or
    // DejaVuSans.ttf; empty means the system folder.
    explicit ImGuiLayer(const std::string& fontDirectory = {});
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    // Pointer, wheel, typed text and keys for ImGui's own widgets (developer overlays).
    void FeedInput(const RawInput& input);
    // Starts a frame of `displaySize` pixels. Canvas() is valid until EndFrame.
    void BeginFrame(const Vector2Int& displaySize, float deltaTime);
    // Finishes the frame and, with a GL context, draws it over what is in the framebuffer.
    void EndFrame();
    // Draws the last finished frame again (for a screenshot taken after the frame).
    void DrawLastFrame();
    bool inFrame() const { return inFrame_; }

    // Draws behind ImGui windows, in engine screen space.
    Canvas2D& Canvas() { return canvas_; }

    bool usingDejaVu() const { return dejaVu_; }
    // The font file the text is drawn with, empty for the built-in font.
    const std::string& fontFile() const { return fontFile_; }
    const std::vector<ImFont*>& fonts() const { return fonts_; }
    // Draw commands of the last finished frame (for tests).
    int lastDrawCommandCount() const { return lastCommands_; }
    int lastVertexCount() const { return lastVertices_; }

    // The GL part, usable on any ImDrawData.
    static void RenderDrawData(ImDrawData* data);

private:
    void BuildFonts(const std::string& directory);

    ImGuiContext* context_ = nullptr;
    std::shared_ptr<Texture2D> fontTexture_;
    std::vector<ImFont*> fonts_;
    std::vector<float> fontSizes_;
    bool dejaVu_ = false;
    std::string fontFile_;
    bool inFrame_ = false;
    bool ctrl_ = false, shift_ = false, alt_ = false;
    int lastCommands_ = 0;
    int lastVertices_ = 0;
    Canvas2D canvas_;
};

}  // namespace engine
