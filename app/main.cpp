// kestova: the game's executable. Opens the game window, or runs headless.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Options.h"
#include "car/definition/DataCarPreset.h"
#include "car/input/GameOptions.h"
#include "car/input/UserControl.h"
#include "car/sound/GameMixer.h"
#include "app/QuitSignal.h"
#include "app/Services.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/Window.h"
#include "race/telemetry/CarTelemetry.h"
#include "race/telemetry/TelemetryLog.h"
#include "scenes/CarCatalog.h"
#include "scenes/DirectStart.h"
#include "scenes/SceneRegistry.h"
#include "scenes/track/TrackDefinition.h"
#include "scenes/track/TrackScenes.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "kestova: %s\n", message.c_str());
    return 2;
}

// --list: what --car and --scene accept.
void PrintList(const engine::Engine& engine) {
    std::printf("cars:\n");
    for (const auto* car : kestova::scenes::CarCatalog::All())
        std::printf("  %-3d %-10s %s\n", car->Id(), kestova::scenes::CarCatalog::FileName(*car).c_str(),
                    car->CarCaption().c_str());
    std::printf("scenes:\n");
    for (int i = 0; i < engine.sceneCountInBuildSettings(); ++i)
        std::printf("  %s\n", engine.SceneNameByBuildIndex(i).c_str());
    std::printf("tracks:\n");
    const auto& root = kestova::scenes::AssetsRoot();
    for (const std::string& id : kestova::scenes::TrackIds(root)) {
        const auto definition = kestova::scenes::TrackDefinition::Load(root / "tracks" / (id + ".json"));
        std::printf("  %-16s %s\n", id.c_str(), definition ? definition->name.c_str() : "(unreadable)");
    }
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

    engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
    if (options->list) {
        engine::Engine lister(engine::EngineConfig{.headless = true});
        kestova::scenes::RegisterAll(lister);
        PrintList(lister);
        return 0;
    }
    if (options->touch) engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    if (!options->car.empty()) {
        const auto* car = kestova::scenes::CarCatalog::Find(options->car);
        if (car == nullptr) return Fail("unknown car '" + options->car + "' (see --list)");
        kestova::scenes::DirectStart::carId = car->Id();
    }
    kestova::scenes::DirectStart::autopilot = options->autopilot;
    std::shared_ptr<TelemetryLog> telemetry;
    if (!options->telemetry.empty()) {
        telemetry = TelemetryLog::Open(options->telemetry, error);
        if (!telemetry) return Fail(error);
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
    // The player options switch the game mixer's snapshots after every scene load.
    GameMixer::Install();
    GameOptions::Install(engine);
    kestova::scenes::RegisterAll(engine);

    const std::string scene = options->scene.empty() ? "TestScene" : options->scene;
    if (!engine.HasScene(scene)) return Fail("unknown scene '" + scene + "'");

    if (!services.StartUp(engine, error)) return Fail(error);
    engine.LoadScene(scene);
    if (options->autopilot || telemetry) {
        UserControl* player = engine.FindObjectOfType<UserControl>();
        if (player == nullptr)
            return Fail("scene '" + scene + "' has no player's car for " +
                        (options->autopilot ? "--autopilot" : "--telemetry"));
        if (telemetry) player->gameObject().AddComponent<CarTelemetry>().Log = telemetry;
    }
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
    if (telemetry && !telemetry->Close(error)) return Fail(error);
    std::printf("Ran scene %s: %lld frames, %.2f s of game time, %zu objects.\n", scene.c_str(),
                static_cast<long long>(engine.clock.frameCount), engine.clock.time,
                engine.activeScene()->rootObjects().size());
    return 0;
}
