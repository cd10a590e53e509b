// kestova: the game's executable. Opens the game window, or runs headless.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Options.h"
#include "app/QuitSignal.h"
#include "app/Services.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/Window.h"
#include "scenes/SceneRegistry.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "kestova: %s\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = kestova::Options::Parse(argc, argv, error);
    if (!options) return Fail(error);
    if (options->help) {
        std::fputs(kestova::Options::Usage(), stdout);
        std::fputs(kestova::ServiceOptions::Usage(), stdout);
        return 0;
    }

    std::optional<engine::InputScript> script;
    if (!options->inputScript.empty()) {
        script = engine::InputScript::Load(options->inputScript, error);
        if (!script) return Fail(error);
    }
    // Outlives the engine: the scene's components may still talk to the services as they go.
    kestova::Services services;
    if (!services.Configure(*options, error)) return Fail(error);

    bool headless = options->headless;
    if (headless && !options->screenshot.empty())
        return Fail("--screenshot needs a window; it cannot be used with --headless");
    // Declared before the engine so that it outlives every GPU resource the scene holds.
    std::unique_ptr<engine::Window> window;
    if (!headless) {
        std::string why;
        window = engine::Window::Create(engine::WindowOptions{}, &why);
        if (!window) {
            if (!options->screenshot.empty()) return Fail("--screenshot needs a display: " + why);
            std::printf("Running headless: %s.\n", why.c_str());
            headless = true;
        }
    }

    engine::Engine engine(engine::EngineConfig{.headless = headless});
    auto& input = engine.AddSystem<engine::InputSystem>();
    if (script) input.Play(std::move(*script));
    auto& render = engine.AddSystem<engine::RenderSystem>(window.get());
    render.ConnectInput(input);
    // Headless keeps the silent output, so sounds still end and loop on time.
    engine.AddSystem<engine::AudioSystem>(!headless);
    kestova::scenes::RegisterAll(engine);

    const std::string scene = options->scene.empty() ? "TestScene" : options->scene;
    if (!engine.HasScene(scene)) return Fail("unknown scene '" + scene + "'");

    if (!services.StartUp(engine, error)) return Fail(error);
    engine.LoadScene(scene);
    double limitSeconds = options->seconds.value_or(options->demo ? 5.0 : 0.0);
    long limitFrames = options->frames.value_or(0);
    if (headless && limitSeconds == 0.0 && limitFrames == 0) limitSeconds = 5.0;
    // The limits count from the scene's first frame; the start-up frames come before it.
    const auto startFrame = engine.clock.frameCount;
    const double startTime = engine.clock.unscaledTime;
    kestova::app::InstallQuitSignal();
    while (!engine.quitRequested() && !kestova::app::QuitSignalled()) {
        if (limitFrames > 0 && engine.clock.frameCount - startFrame >= limitFrames) break;
        if (limitSeconds > 0.0 && engine.clock.unscaledTime - startTime >= limitSeconds - 1e-9) break;
        engine.Step();
    }
    services.Shutdown();
    if (!options->screenshot.empty() && !render.SaveScreenshot(options->screenshot, &error))
        return Fail("cannot write screenshot '" + options->screenshot + "': " + error);
    std::printf("Ran scene %s: %lld frames, %.2f s of game time, %zu objects.\n", scene.c_str(),
                static_cast<long long>(engine.clock.frameCount), engine.clock.time,
                engine.activeScene()->rootObjects().size());
    return 0;
}
