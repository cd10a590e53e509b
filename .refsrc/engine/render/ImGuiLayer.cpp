/*
 * Runs a Dear ImGui context and draws its output with OpenGL. The constructor builds the font
 * atlas, including the distance data that text outlines need. For each frame, FeedInput passes on
 * input, BeginFrame opens the ImGui frame and the canvas that draws behind its windows, and
 * EndFrame closes both and hands the draw lists to RenderDrawData. DrawLastFrame sends the same
 * lists again without a new frame. Texture ids given to ImGui are pointers to Texture2D, and the
 * GL objects of the pass are shared by all layers and remade for each new context.
 */
#include "engine/render/ImGuiLayer.h"

#include <SDL_scancode.h>
#include <imgui.h>
#include "engine/render/GlApi.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GlContext.h"
#include "engine/render/GlResources.h"
#include "engine/render/Texture2D.h"
#include "engine/window/RawInput.h"

namespace engine {

namespace {

constexpr const char* kDefaultFontDirectory = "/usr/share/fonts/truetype/dejavu";
// Baked sizes: text picks the nearest one at or above what it draws, so big numbers stay sharp.
constexpr float kFontSizes[] = {16.0f, 24.0f, 32.0f, 48.0f, 64.0f, 96.0f};
// The UI's face, then its fallbacks. Their digits share one advance, so numbers do not jiggle.
constexpr const char* kFontFiles[] = {"DejaVuSansCondensed-Bold.ttf", "DejaVuSans-Bold.ttf",
                                      "DejaVuSans.ttf"};
// The big sizes carry what big text needs (ASCII) to keep the atlas small.
constexpr ImWchar kAsciiRange[] = {0x0020, 0x007E, 0};
// Of the baked sizes, 64 and 96 fall under this limit.
constexpr float kAsciiOnlyFrom = 64.0f;
// How far (atlas pixels) the atlas' red channel tells the distance to ink: the widest outline a
// text can have is half a pixel less. The glyphs lie 2 × spread + 1 apart, so that a glyph's
// widened quad never reaches a neighbour's ink.
constexpr float kOutlineSpread = 3.0f;
// With a spread of 3 the gap is 7 atlas pixels.
constexpr int kGlyphPadding = 2 * static_cast<int>(kOutlineSpread) + 1;

// The locations in this text override those BuildProgram binds, where colour would be 3. They must
// agree with the attribute setup in UiGl::Ensure.
constexpr const char* kUiVertex = R"(layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// An outline one atlas pixel wide has code 9, so u = 0.3 arrives as 36.3; floor(37.8 / 4) gives 9
// back, and the width is 8 eighths. The 1.5 shift lets u stray a little outside 0..1 without
// changing the code. The edge is half opaque where the distance equals the width and fades over
// about a screen pixel. The lower limit on fwidth prevents a division by zero where the distance
// is flat. Plain glyphs ignore the atlas' colour, so the distances in red do not tint them.
constexpr const char* kUiFragment = R"(in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
// While the font atlas is bound: its alpha is the glyphs' ink, its red channel the nearness to
// ink (1 on it, 0 at uSpread atlas pixels or more). A quad whose u lies beyond 2.5 is an outline:
// u = its own u + 4 x code, with code - 1 its width in eighths of an atlas pixel.
uniform int uAtlas;
uniform float uSpread;
out vec4 fragColor;
void main() {
    float code = uAtlas == 1 ? floor((vUV.x + 1.5) * 0.25) : 0.0;
    vec4 t = texture(uTexture, vec2(vUV.x - 4.0 * code, vUV.y));
    float d = uSpread * (1.0 - t.r);
    float w = (code - 1.0) * 0.125;
    float edge = clamp((w - d) / max(fwidth(d), 0.015625) + 0.5, 0.0, 1.0);
    vec4 plain = vColor * (uAtlas == 1 ? vec4(1.0, 1.0, 1.0, t.a) : t);
    fragColor = code > 0.5 ? vec4(vColor.rgb, vColor.a * edge) : plain;
}
)";

// GL objects of the UI pass, made on first draw in the current context.
struct UiGl {
    // Context these names belong to; 0 until the first attempt to build them.
    uint64_t generation = 0;
    unsigned program = 0, vao = 0, vbo = 0, ebo = 0;
    int projection = -1, texture = -1, atlas = -1, spread = -1;

    // Returns whether the pass can draw. Names from an earlier context are overwritten, not
    // deleted, as they mean nothing in the new one.
    bool Ensure() {
        uint64_t g = GlContext::Generation();
        if (g == 0) return false;
        if (generation == g) return program != 0;
        // Recorded before the build, so that a program that fails is not compiled again for each
        // draw in the same context.
        generation = g;
        program = GlResources::BuildProgram("UI", kUiVertex, kUiFragment);
        if (!program) return false;
        projection = glGetUniformLocation(program, "uProjection");
        texture = glGetUniformLocation(program, "uTexture");
        atlas = glGetUniformLocation(program, "uAtlas");
        spread = glGetUniformLocation(program, "uSpread");
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ebo);
        // The vertex array keeps the element buffer and the attribute layout, so drawing later
        // only has to bind it and refill the buffers.
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        const GLsizei stride = sizeof(ImDrawVert);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
        // ImGui packs a colour into four bytes; normalising turns 0..255 into 0..1 for the shader.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
        glBindVertexArray(0);
        return true;
    }
};

UiGl& Gl() {
    static UiGl gl;
    return gl;
}

// Writes into the red channel of an RGBA atlas (ink in alpha) how near each texel lies to ink:
// 255 on it, falling to 0 at `spread` texels. Distances by a two-pass chamfer with steps of 1 and
// sqrt 2 from each inked texel's edge (a texel of coverage c has its edge 0.5 - c from its centre).
void WriteInkNearness(uint8_t* rgba, int w, int h, float spread) {
    // Larger than any distance an atlas can hold, so texels without ink take their value from a
    // neighbour.
    constexpr float kFar = 1e6f;
    constexpr float kDiagonal = 1.41421356f;
    std::vector<float> d(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < d.size(); ++i) {
        const float c = static_cast<float>(rgba[4 * i + 3]) / 255.0f;
        // Full coverage starts at -0.5, half coverage at 0 and a quarter at 0.25. Partly covered
        // texels thereby place the edge between texel centres.
        d[i] = c > 0.0f ? 0.5f - c : kFar;
    }
    // The first pass carries distances right and down, reading neighbours it has already settled:
    // left, and the three above.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            float v = d[i];
            if (x > 0) v = std::min(v, d[i - 1] + 1.0f);
            if (y > 0) {
                v = std::min(v, d[i - w] + 1.0f);
                if (x > 0) v = std::min(v, d[i - w - 1] + kDiagonal);
                if (x + 1 < w) v = std::min(v, d[i - w + 1] + kDiagonal);
            }
            d[i] = v;
        }
    // The second pass runs in reverse and brings in distances from the right and from below. Both
    // are needed for ink to reach texels on all its sides.
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            float v = d[i];
            if (x + 1 < w) v = std::min(v, d[i + 1] + 1.0f);
            if (y + 1 < h) {
                v = std::min(v, d[i + w] + 1.0f);
                if (x + 1 < w) v = std::min(v, d[i + w + 1] + kDiagonal);
                if (x > 0) v = std::min(v, d[i + w - 1] + kDiagonal);
            }
            d[i] = v;
        }
    for (size_t i = 0; i < d.size(); ++i) {
        // Distances inside the ink are negative and count as 0. With a spread of 3, texels one,
        // two and three steps straight out from a fully inked one lie at 0.5, 1.5 and 2.5, giving
        // a nearness of about 0.83, 0.5 and 0.17. The fragment shader reverses this with the same
        // spread.
        const float nearness = std::clamp(1.0f - std::max(d[i], 0.0f) / spread, 0.0f, 1.0f);
        rgba[4 * i] = static_cast<uint8_t>(std::lround(nearness * 255.0f));
    }
}

}  // namespace

// ImGui works on one global current context, so the previous one is remembered while this layer is
// set up and put back afterwards. If there was none, this layer's context stays current.
ImGuiLayer::ImGuiLayer(const std::string& fontDirectory) {
    IMGUI_CHECKVERSION();
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of ImGui's own state is saved
    io.LogFilename = nullptr;
    io.BackendRendererName = "kestova-gl3";
#ifndef __EMSCRIPTEN__
    // WebGL2 has no base-vertex draws; without this flag ImGui keeps every offset at 0.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
#endif
    // ImGui's key map points into KeysDown, which we index by SDL scancode.
    io.KeyMap[ImGuiKey_Tab] = SDL_SCANCODE_TAB;
    io.KeyMap[ImGuiKey_LeftArrow] = SDL_SCANCODE_LEFT;
    io.KeyMap[ImGuiKey_RightArrow] = SDL_SCANCODE_RIGHT;
    io.KeyMap[ImGuiKey_UpArrow] = SDL_SCANCODE_UP;
    io.KeyMap[ImGuiKey_DownArrow] = SDL_SCANCODE_DOWN;
    io.KeyMap[ImGuiKey_PageUp] = SDL_SCANCODE_PAGEUP;
    io.KeyMap[ImGuiKey_PageDown] = SDL_SCANCODE_PAGEDOWN;
    io.KeyMap[ImGuiKey_Home] = SDL_SCANCODE_HOME;
    io.KeyMap[ImGuiKey_End] = SDL_SCANCODE_END;
    io.KeyMap[ImGuiKey_Insert] = SDL_SCANCODE_INSERT;
    io.KeyMap[ImGuiKey_Delete] = SDL_SCANCODE_DELETE;
    io.KeyMap[ImGuiKey_Backspace] = SDL_SCANCODE_BACKSPACE;
    io.KeyMap[ImGuiKey_Space] = SDL_SCANCODE_SPACE;
    io.KeyMap[ImGuiKey_Enter] = SDL_SCANCODE_RETURN;
    io.KeyMap[ImGuiKey_Escape] = SDL_SCANCODE_ESCAPE;
    io.KeyMap[ImGuiKey_KeyPadEnter] = SDL_SCANCODE_KP_ENTER;
    io.KeyMap[ImGuiKey_A] = SDL_SCANCODE_A;
    io.KeyMap[ImGuiKey_C] = SDL_SCANCODE_C;
    io.KeyMap[ImGuiKey_V] = SDL_SCANCODE_V;
    io.KeyMap[ImGuiKey_X] = SDL_SCANCODE_X;
    io.KeyMap[ImGuiKey_Y] = SDL_SCANCODE_Y;
    io.KeyMap[ImGuiKey_Z] = SDL_SCANCODE_Z;
    BuildFonts(fontDirectory.empty() ? kDefaultFontDirectory : fontDirectory);
    ImGui::SetCurrentContext(previous ? previous : context_);
}

ImGuiLayer::~ImGuiLayer() {
    ImGuiContext* current = ImGui::GetCurrentContext();
    ImGui::DestroyContext(context_);
    // The old context is put back unless it was the one just destroyed.
    if (current != context_) ImGui::SetCurrentContext(current);
}

// Tries the faces in order and accepts the first that loads at all the baked sizes, else falls
// back to ImGui's built-in font. The layer's context must be current. fonts_ and fontSizes_ run in
// parallel, with sizes ascending.
void ImGuiLayer::BuildFonts(const std::string& directory) {
    ImGuiIO& io = ImGui::GetIO();
    // Has to be set before the atlas is built, which happens when its pixels are requested below.
    io.Fonts->TexGlyphPadding = kGlyphPadding;
    for (const char* file : kFontFiles) {
        const std::filesystem::path path = std::filesystem::path(directory) / file;
        std::error_code ec;
        // The overload with an error code returns false for a missing or unreadable path instead
        // of throwing.
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        for (float size : kFontSizes) {
            ImFontConfig config;
            // No oversampling: an atlas pixel is a font pixel both ways, so the ink distances of the
            // outlines are round.
            config.OversampleH = 1;
            config.OversampleV = 1;
            // A null range makes ImGui use its default, basic Latin with the Latin supplement.
            const ImWchar* ranges = size >= kAsciiOnlyFrom ? kAsciiRange : nullptr;
            ImFont* font = io.Fonts->AddFontFromFileTTF(path.string().c_str(), size, &config, ranges);
            if (!font) break;
            fonts_.push_back(font);
            fontSizes_.push_back(size);
        }
        // A face counts only when complete; one failed size leaves the list short and sends the
        // loop to the next file.
        dejaVu_ = fonts_.size() == std::size(kFontSizes);
        if (dejaVu_) {
            fontFile_ = file;
            break;
        }
        // Clearing the atlas destroys its fonts, so the pointers to them must go too.
        io.Fonts->Clear();
        fonts_.clear();
        fontSizes_.clear();
    }
    if (!dejaVu_) {
        Log::Warning("No DejaVu font (" + std::string(kFontFiles[0]) + " or its fallbacks) in " + directory +
                     "; using the built-in font");
        io.Fonts->Clear();
        fonts_.clear();
        fontSizes_.clear();
        ImFont* font = io.Fonts->AddFontDefault();
        fonts_.push_back(font);
        // The built-in font is designed for 13 pixels, and it is the only size available in this
        // case.
        fontSizes_.push_back(13.0f);
    }
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // Builds the atlas and returns a pointer to memory the atlas owns. The distances are written
    // in place, and the texture receives its own copy before ClearTexData frees the pixels.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    WriteInkNearness(pixels, w, h, kOutlineSpread);
    // Uploaded row for row: ImGui's uv v = 0 is the atlas's first row, which GL puts at t = 0.
    fontTexture_ = std::make_shared<Texture2D>(
        w, h, std::vector<uint8_t>(pixels, pixels + static_cast<size_t>(w) * h * 4));
    fontTexture_->name = "ui font atlas";
    fontTexture_->wrapMode = WrapMode::Clamp;
    // ImGui stores just the raw pointer, so fontTexture_ must stay alive while draw data refers to
    // it. RenderDrawData also compares against this id to recognise text.
    io.Fonts->SetTexID(fontTexture_.get());
    io.Fonts->ClearTexData();
}

// Copies one frame's input into ImGui; call it before BeginFrame, since NewFrame is what evaluates
// it. The previously current context is restored at the end.
void ImGuiLayer::FeedInput(const RawInput& input) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // Mouse positions arrive with y counted upwards, while ImGui counts down: in a display 720
    // high, y = 700 becomes 20. Before the first BeginFrame ImGui has no positive display size, so
    // the window's size stands in.
    float h = io.DisplaySize.y > 0.0f ? io.DisplaySize.y : static_cast<float>(input.size.y);
    // ImGui reads -FLT_MAX as no mouse present, so nothing stays hovered once the pointer leaves
    // the window.
    io.MousePos = input.mouseInWindow ? ImVec2(input.mousePosition.x, h - input.mousePosition.y)
                                      : ImVec2(-FLT_MAX, -FLT_MAX);
    for (int b = 0; b < 5; ++b) {
        // A click shorter than a frame still counts as held for this frame.
        io.MouseDown[b] = input.mouseHeld[b] || input.mousePressed[b];
    }
    // Added rather than assigned, so that several feeds before one frame sum up. ImGui resets the
    // wheel when its frame ends.
    io.MouseWheel += input.scrollDelta.y;
    io.MouseWheelH += input.scrollDelta.x;
    if (!input.text.empty()) io.AddInputCharactersUTF8(input.text.c_str());
    // The list holds changes, not the full state, so KeysDown and the modifier members keep their
    // values between calls. Scancodes outside ImGui's array are skipped, yet their modifier check
    // still runs.
    for (const RawKeyEvent& k : input.keys) {
        if (k.scancode >= 0 && k.scancode < static_cast<int>(IM_ARRAYSIZE(io.KeysDown)))
            io.KeysDown[k.scancode] = k.down;
        if (k.key == KeyCode::LeftControl || k.key == KeyCode::RightControl) ctrl_ = k.down;
        if (k.key == KeyCode::LeftShift || k.key == KeyCode::RightShift) shift_ = k.down;
        if (k.key == KeyCode::LeftAlt || k.key == KeyCode::RightAlt) alt_ = k.down;
    }
    io.KeyCtrl = ctrl_;
    io.KeyShift = shift_;
    io.KeyAlt = alt_;
    ImGui::SetCurrentContext(previous ? previous : context_);
}

// Starts a frame, first closing one left open. Unlike FeedInput it leaves this layer's context
// current, so that ImGui calls made during the frame land here.
void ImGuiLayer::BeginFrame(const Vector2Int& displaySize, float deltaTime) {
    if (inFrame_) EndFrame();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // At least one unit each way, because the projection later divides by the width and height.
    io.DisplaySize = ImVec2(static_cast<float>(std::max(displaySize.x, 1)),
                            static_cast<float>(std::max(displaySize.y, 1)));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    // ImGui requires time to advance between frames, so a zero or negative step is replaced by a
    // sixtieth of a second.
    io.DeltaTime = deltaTime > 0.0f ? deltaTime : 1.0f / 60.0f;
    ImGui::NewFrame();
    inFrame_ = true;
    // NewFrame resets the draw lists, so the canvas can only attach to the background list after
    // it.
    canvas_.Begin(ImGui::GetBackgroundDrawList(), io.DisplaySize.y, fonts_, fontSizes_, kOutlineSpread);
}

// Finishes the frame and draws it if a GL context exists. The command and vertex counts are taken
// either way, so they are available without a window. A call outside a frame does nothing.
void ImGuiLayer::EndFrame() {
    if (!inFrame_) return;
    ImGui::SetCurrentContext(context_);
    // The canvas writes into an ImGui draw list, so it must finish before Render gathers the
    // lists.
    canvas_.End();
    ImGui::Render();
    inFrame_ = false;
    ImDrawData* data = ImGui::GetDrawData();
    lastCommands_ = 0;
    lastVertices_ = data ? data->TotalVtxCount : 0;
    if (data)
        for (int i = 0; i < data->CmdListsCount; ++i) lastCommands_ += data->CmdLists[i]->CmdBuffer.Size;
    if (GlContext::Generation() != 0) RenderDrawData(data);
}

// ImGui keeps the finished draw data until the next NewFrame, which is why this refuses to run
// inside an open frame.
void ImGuiLayer::DrawLastFrame() {
    if (inFrame_ || GlContext::Generation() == 0) return;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    RenderDrawData(ImGui::GetDrawData());
    ImGui::SetCurrentContext(previous ? previous : context_);
}

// Draws the lists straight into the window's framebuffer. The context that produced the data must
// be current, as the atlas id is read from it.
void ImGuiLayer::RenderDrawData(ImDrawData* data) {
    if (!data || data->CmdListsCount == 0) return;
    int fbWidth = static_cast<int>(data->DisplaySize.x * data->FramebufferScale.x);
    int fbHeight = static_cast<int>(data->DisplaySize.y * data->FramebufferScale.y);
    if (fbWidth <= 0 || fbHeight <= 0) return;
    UiGl& gl = Gl();
    if (!gl.Ensure()) return;

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, fbWidth, fbHeight);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Colour uses ordinary alpha blending, but alpha is added unscaled by itself so that coverage
    // builds up: 0.5 over 0.5 leaves 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // UI triangles follow no single winding, and their order alone decides what covers what, so
    // culling and depth are off.
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_SCISSOR_TEST);

    // ImGui's space: origin top-left, y down, in display units.
    float l = data->DisplayPos.x, r = data->DisplayPos.x + data->DisplaySize.x;
    float t = data->DisplayPos.y, b = data->DisplayPos.y + data->DisplaySize.y;
    // Stored column by column, as GL expects. For a 1280 by 720 display at the origin, x = 0 and
    // 1280 map to -1 and 1, and y = 0 and 720 map to 1 and -1, which turns the picture the right
    // way up.
    const float projection[16] = {
        2.0f / (r - l),    0, 0,    0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1.0f, 0, (r + l) / (l - r),
        (t + b) / (b - t), 0, 1.0f,
    };
    glUseProgram(gl.program);
    glUniformMatrix4fv(gl.projection, 1, GL_FALSE, projection);
    glUniform1i(gl.texture, 0);
    glUniform1f(gl.spread, kOutlineSpread);
    const void* atlasTexture = ImGui::GetCurrentContext() ? ImGui::GetIO().Fonts->TexID : nullptr;
    // Matches neither 0 nor 1, so the first command sets the uniform; after that it is sent only
    // when it changes.
    int atlasBound = -1;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(gl.vao);
    // A vertex array does not hold the general array buffer binding, so it has to be restored for
    // the uploads below.
    glBindBuffer(GL_ARRAY_BUFFER, gl.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.ebo);

    ImVec2 clipOffset = data->DisplayPos;
    ImVec2 clipScale = data->FramebufferScale;
    // The index width is a build option of ImGui, so it is taken from the type.
    const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        // Each list replaces the contents of both buffers, so the offsets in its commands count
        // from the start of that list.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * sizeof(ImDrawVert),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list->IdxBuffer.Size) * sizeof(ImDrawIdx), list->IdxBuffer.Data,
                     GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) {
                // The reset request is a marker value, not a real function, and must not be
                // called.
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
                continue;
            }
            float x0 = (cmd.ClipRect.x - clipOffset.x) * clipScale.x;
            float y0 = (cmd.ClipRect.y - clipOffset.y) * clipScale.y;
            float x1 = (cmd.ClipRect.z - clipOffset.x) * clipScale.x;
            float y1 = (cmd.ClipRect.w - clipOffset.y) * clipScale.y;
            // Skips rectangles with no area and also keeps negative sizes away from glScissor,
            // which would reject them.
            if (x1 <= x0 || y1 <= y0) continue;
            // GL's scissor box counts from the bottom.
            glScissor(static_cast<int>(x0), static_cast<int>(static_cast<float>(fbHeight) - y1),
                      static_cast<int>(x1 - x0), static_cast<int>(y1 - y0));
            const auto* texture = static_cast<const Texture2D*>(cmd.GetTexID());
            const int isAtlas = texture != nullptr && texture == atlasTexture ? 1 : 0;
            if (isAtlas != atlasBound) glUniform1i(gl.atlas, atlasBound = isAtlas);
            // A command without a texture uses white, leaving the vertex colour unchanged. The
            // lookup uploads on first use but binds nothing on a hit, so the binding is made here.
            glBindTexture(GL_TEXTURE_2D, GlResources::Texture(texture ? *texture : *Texture2D::White()));
            void* firstIndex =
                reinterpret_cast<void*>(static_cast<uintptr_t>(cmd.IdxOffset) * sizeof(ImDrawIdx));
#ifdef __EMSCRIPTEN__
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), indexType, firstIndex);
#else
            // The base vertex is added to each index, letting 16-bit indices reach further: index
            // 5 with an offset of 70000 reads vertex 70005.
            glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), indexType, firstIndex,
                                     static_cast<GLint>(cmd.VtxOffset));
#endif
        }
    }
    // Depth writes are switched back on because a depth clear also obeys the mask. Culling and the
    // depth test stay off, so a later pass that needs them must enable them.
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace engine
