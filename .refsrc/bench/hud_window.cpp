// The HUD's texts in a real 1280x720 window (the software renderer under Xvfb when there is no
// graphics card): a race HUD's worth of labels and numbers drawn through the text widget with
// their outline, without it, and the same frame with no text at all. Every frame is finished on
// the GL side, so the rasteriser's time counts. Compare the three in one run: the outline's cost
// is (outlined - none) / (plain - none). Needs a display (xvfb-run).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/GlApi.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/ImGuiLayer.h"
#include "engine/ui/Text.h"
#include "engine/window/Window.h"

namespace {

struct Label {
    const char* text;
    float size;
    engine::Rect box;  // screen pixels, bottom-left
};

// Where the HUD puts its texts at 1280x720, roughly: score panel, drift in progress, speed dial.
const Label kLabels[] = {
    {"12 345", 34, {24, 620, 220, 40}},    {"BEST 2 500", 22, {24, 590, 220, 28}},
    {"01:23.456", 22, {24, 560, 220, 28}}, {"57 %", 22, {24, 530, 220, 28}},
    {"4 560", 64, {490, 600, 300, 70}},    {"3x", 48, {800, 600, 100, 60}},
    {"CLOSE!", 34, {540, 550, 200, 40}},   {"123", 64, {1060, 610, 160, 70}},
    {"km/h", 22, {1060, 580, 160, 28}},    {"4", 34, {1180, 540, 60, 40}},
    {"SCORE", 22, {24, 650, 220, 28}},     {"DRIFT", 22, {490, 670, 300, 28}},
};

struct Screen {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderer> renderer;
    std::unique_ptr<engine::ImGuiLayer> ui;
    engine::Engine engine;
    std::vector<engine::Text*> texts;

    explicit Screen(bool outline) {
        engine::WindowOptions options;
        options.title = "Kestova text bench";
        options.width = 1280;
        options.height = 720;
        options.vsync = false;
        options.resizable = false;
        std::string why;
        window = engine::Window::Create(options, &why);
        if (!window) return;
        engine::RawInput input;
        window->PollEvents(input);
        renderer = std::make_unique<engine::GlRenderer>();
        ui = std::make_unique<engine::ImGuiLayer>();
        engine::GameObject& holder = engine::GameObject::Create("Texts");
        for (const Label& l : kLabels) {
            auto& t = holder.AddComponent<engine::Text>();
            t.text = l.text;
            t.fontSize = l.size;
            t.outline = outline;
            t.outlineWidth = l.size >= 34.0f ? 2.0f : 1.5f;
            texts.push_back(&t);
        }
    }

    void Frame(bool withText) {
        renderer->Clear(engine::Color(0.3f, 0.4f, 0.5f, 1.0f));
        ui->BeginFrame(window->DrawableSize(), 1.0f / 60.0f);
        if (withText)
            for (size_t i = 0; i < texts.size(); ++i) {
                const engine::Rect& box = kLabels[i].box;
                engine::RectTransform::Layout layout{engine::Rect({0, 0}, box.Size()),
                                                     engine::Affine2D::Translation(box.Position())};
                texts[i]->Draw(ui->Canvas(), layout, 1.0f);
            }
        ui->EndFrame();
        glFinish();
    }
};

void Run(benchmark::State& state, bool outline, bool withText) {
    Screen screen(outline);
    if (!screen.window) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    for (int i = 0; i < 5; ++i) screen.Frame(withText);
    for (auto _ : state) screen.Frame(withText);
}

void BM_TextFrame_None(benchmark::State& state) {
    Run(state, false, false);
}
void BM_TextFrame_Plain(benchmark::State& state) {
    Run(state, false, true);
}
void BM_TextFrame_Outlined(benchmark::State& state) {
    Run(state, true, true);
}
BENCHMARK(BM_TextFrame_None)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_TextFrame_Plain)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_TextFrame_Outlined)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
