// kestova: the game's executable. Opens the game window, or runs headless.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/Options.h"
#include "app/QuitSignal.h"
#include "app/Services.h"
#include "app/StartUpReport.h"
#include "car/WorldLoading.h"
#include "car/definition/DataCarPreset.h"
#include "car/input/GameOptions.h"
#include "car/input/UserControl.h"
#include "car/sound/GameMixer.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameTimeLog.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Resources.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIScriptCommands.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITree.h"
#include "engine/window/Window.h"
#include "meta/results/RaceFinishedRoutine.h"
#include "meta/results/TrophyPopup.h"
#include "meta/results/YourScore.h"
#include "race/DriftConfig.h"
#include "race/controller/GameController.h"
#include "race/hud/RevivePopup.h"
#include "race/telemetry/CarTelemetry.h"
#include "race/telemetry/TelemetryLog.h"
#include "road/TrackData.h"
#include "saves/PlayerProfile.h"
#include "saves/ProfileJson.h"
#include "scenes/CarCatalog.h"
#include "scenes/DemoRaceReport.h"
#include "scenes/DirectStart.h"
#include "scenes/RaceReport.h"
#include "scenes/SceneRegistry.h"
#include "scenes/StartUpScene.h"
#include "scenes/track/TrackDefinition.h"
#include "scenes/track/TrackScenes.h"

namespace {

constexpr const char* kDemoTrack = "test_track";
constexpr const char* kDemoCar = "kite";
constexpr double kRaceCapSeconds = 1200.0;    // a headless race that never ends stops here
constexpr double kScriptCapSeconds = 3600.0;  // a headless script that never quits stops here

using RaceController = Orrindale::Kestova::Controller::GameController;

int Fail(const std::string& message) {
    std::fprintf(stderr, "kestova: %s\n", message.c_str());
    return 2;
}

// The track's display name for a track scene, else the scene's name.
std::string TrackName(const std::string& scene) {
    const auto file = kestova::scenes::AssetsRoot() / "tracks" / (scene + ".json");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return scene;
    const auto definition = kestova::scenes::TrackDefinition::Load(file);
    return definition ? definition->name : scene;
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

// A track scene's name or a track's id.
const Orrindale::Kestova::TrackData* FindRaceTrack(const std::string& name) {
    if (const auto* track = Orrindale::Kestova::TrackData::FindByScene(name)) return track;
    int id = 0;
    const char* end = name.data() + name.size();
    auto [ptr, ec] = std::from_chars(name.data(), end, id);
    return ec == std::errc() && ptr == end ? Orrindale::Kestova::TrackData::FindById(id) : nullptr;
}

// What the menus write for a career race on `track`; --traffic and --mode in place of the track's
// own, an event mode making it an event race with the events' drift-end grace time.
void LoadRace(const Orrindale::Kestova::TrackData& track, const kestova::Options& options) {
    WorldLoading& loading = WorldLoading::Current();
    const int carId = kestova::scenes::DirectStart::Current().carId;
    loading.PlayerCar = carId == 0 ? kestova::scenes::CarCatalog::Default()
                                   : kestova::scenes::CarCatalog::Find(std::to_string(carId));
    loading.LoadingSceneName = track.Scene;
    loading.Shadows = track.Shadows;
    loading.TrackMode = options.trackMode.value_or(static_cast<int>(track.Mode));
    loading.MaxTrafficCars = options.traffic.value_or(static_cast<int>(track.TrafficDensity));
    loading.TrackMultiplier = track.Multiplier;
    loading.GameMode = static_cast<int>(GameMode::Carrer);
    const int standard = static_cast<int>(Orrindale::Kestova::TrackMode::Standard);
    const int training = static_cast<int>(Orrindale::Kestova::TrackMode::Training);
    if (loading.TrackMode != standard && loading.TrackMode != training) {
        loading.GameMode = static_cast<int>(GameMode::Event);
        if (auto* config = engine::Resources::Load<DriftConfig>(DriftConfig::kAssetPath))
            loading.DriftDifficultySettings = config->Events.get();
    }
}

// The demo's two lines: how the race went, then what it scored.
std::vector<std::string> DemoLines(const kestova::scenes::DemoRaceReport& demo, const std::string& track,
                                   const std::string& car) {
    const RaceController* race = RaceController::Current();
    const CarStatisticsDriftRegime* stats = race != nullptr ? race->PlayerCarStatistics : nullptr;
    if (stats == nullptr) return {demo.Summary(track, car)};
    const bool finished = race->EndReason() == RaceEndReason::Finish;
    return {
        demo.Summary(track, car, finished, stats->RaceTime),
        fmt::format("Scored {} points (best drift {}), {} close overtakes, {} coins.", stats->TotalScoreInt(),
                    stats->BestDriftScore(), stats->CloseOvertakes, stats->TotalCoins)};
}

// --dump-profile: the current profile as the last save left it.
bool DumpProfile(const std::string& path, std::string& error) {
    const auto profile = Orrindale::Kestova::Saves::PlayerProfile::CurrentProfile();
    if (!profile) {
        error = "no profile was loaded";
        return false;
    }
    try {
        nlohmann::ordered_json json;
        if (!Orrindale::Kestova::Saves::ProfileJson::Dump(*profile, json, error)) return false;
        const std::string text = json.dump(2) + "\n";
        errno = 0;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            error = errno != 0 ? std::strerror(errno) : "cannot write";
            return false;
        }
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // What the start-up report counts from.
    const auto processStart = std::chrono::steady_clock::now();
    std::string error;
    auto options = kestova::Options::Parse(argc, argv, error);
    if (!options) return Fail(error);
    // A player needs the errors on the console; the rest goes to the log file of the data directory.
    if (!options->verbose) engine::Log::SetConsoleLevel(engine::LogType::Error);
    if (options->help) {
        std::fputs(kestova::Options::Usage(), stdout);
        std::fputs(kestova::ServiceOptions::Usage(), stdout);
        return 0;
    }

    // The demo is a race on the test track driven by the autopilot, unless told otherwise.
    if (options->demo) {
        options->race = options->scene.empty() ? kDemoTrack : options->scene;
        options->scene.clear();
        if (options->car.empty()) options->car = kDemoCar;
        options->autopilot = true;
    }
    const bool racing = !options->race.empty();

    // Outlives the engine: the scene's components may still talk to the services as they go.
    // Configuring writes nothing; it also points the resources at the game's assets.
    kestova::Services services;
    if (!services.Configure(*options, error)) return Fail(error);
    if (options->list) {
        engine::Engine lister(engine::EngineConfig{.headless = true});
        kestova::scenes::RegisterAll(lister);
        PrintList(lister);
        return 0;
    }
    // A race's track: a track scene's name or a track's id (locks do not apply).
    const Orrindale::Kestova::TrackData* raceTrack = nullptr;
    if (racing) {
        raceTrack = FindRaceTrack(options->race);
        if (raceTrack == nullptr) return Fail("unknown track '" + options->race + "' (see --list)");
        options->scene = raceTrack->Scene;
    }
    // A plain start runs the whole start-up to the main menu; a scene opened directly skips the
    // benchmark and the menus.
    const bool fullStart = options->scene.empty() && !options->demo;
    // From the menus the autopilot drives every race started there; telemetry needs one car.
    if (fullStart && !options->telemetry.empty())
        return Fail("--telemetry needs --scene or --demo: it logs the car of a scene opened directly");
    // What the menus would have chosen, for a scene opened directly; handed to the engine below.
    kestova::scenes::DirectStart direct;
    if (!options->car.empty()) {
        const auto* car = kestova::scenes::CarCatalog::Find(options->car);
        // A car file that is there but was refused has said why in its one line.
        std::error_code ec;
        if (car == nullptr && std::filesystem::is_regular_file(
                                  engine::Resources::root() / "cars" / (options->car + ".json"), ec))
            return 2;
        if (car == nullptr) return Fail("unknown car '" + options->car + "' (see --list)");
        direct.carId = car->Id();
    }
    direct.autopilot = options->autopilot;
    direct.cameraAt = options->cameraAt;
    direct.hud = options->hud;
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
    // Like the telemetry, the UI dump's file is made at start so that a bad path stops the run first.
    if (!options->uiTree.empty()) {
        errno = 0;
        std::ofstream probe(options->uiTree, std::ios::binary | std::ios::trunc);
        if (!probe)
            return Fail("cannot write UI tree '" + options->uiTree +
                        "': " + (errno != 0 ? std::strerror(errno) : "cannot open"));
    }
    if (!options->dumpProfile.empty()) {
        errno = 0;
        std::ofstream probe(options->dumpProfile, std::ios::binary | std::ios::trunc);
        if (!probe)
            return Fail("cannot write profile dump '" + options->dumpProfile +
                        "': " + (errno != 0 ? std::strerror(errno) : "cannot open"));
    }
    bool headless = options->headless;
    if (headless && !options->screenshot.empty())
        return Fail("--screenshot needs a window; it cannot be used with --headless");
    auto scriptScreenshotHeadless = [&] {
        const engine::InputCommand* shot =
            script ? script->FirstOf(engine::InputCommand::Kind::Screenshot) : nullptr;
        if (shot == nullptr) return false;
        Fail("input script line " + std::to_string(shot->line) +
             ": screenshot needs a window, not --headless");
        return true;
    };
    if (headless && scriptScreenshotHeadless()) return 2;
    const std::string scene = fullStart ? kestova::scenes::StartUpScene::kSceneName : options->scene;
    const std::vector<std::string> tracks = kestova::scenes::TrackIds(kestova::scenes::AssetsRoot());
    const bool trackScene = std::find(tracks.begin(), tracks.end(), scene) != tracks.end();
    if (!fullStart) {
        // Checked before a window or the audio device opens.
        engine::Engine lister(engine::EngineConfig{.headless = true});
        kestova::scenes::RegisterAll(lister);
        if (!lister.HasScene(scene)) return Fail("unknown scene '" + scene + "' (see --list)");
    }
    // A track that cannot make a road is refused before the services start; its one error line
    // (naming the file and the field) has been logged.
    if (!fullStart && trackScene && !kestova::scenes::LoadTrack(kestova::scenes::AssetsRoot(), scene))
        return 2;
    // The results file is made at start too, so that a bad path stops the run before it begins.
    std::FILE* json = nullptr;
    if (!options->json.empty()) {
        if (!trackScene && !fullStart) return Fail("scene '" + scene + "' has no race for --json");
        if (options->json == "-") {
            json = stdout;
        } else {
            errno = 0;
            json = std::fopen(options->json.c_str(), "wb");
            if (json == nullptr)
                return Fail("cannot write results '" + options->json +
                            "': " + (errno != 0 ? std::strerror(errno) : "cannot open"));
        }
    }
    // With the results on stdout, it carries nothing else.
    const bool quietStdout = json == stdout;
    if (options->quality && *options->quality >= engine::QualitySettings::count())
        return Fail("--quality " + std::to_string(*options->quality) + " is not a level (0 to " +
                    std::to_string(engine::QualitySettings::count() - 1) + ")");
    // Declared before the engine so that it outlives every GPU resource the scene holds.
    std::unique_ptr<engine::Window> window;
    if (!headless) {
        std::string why;
        engine::WindowOptions windowOptions;
        windowOptions.width = options->windowWidth;
        windowOptions.height = options->windowHeight;
        window = engine::Window::Create(windowOptions, &why);
        if (!window) {
            if (!options->screenshot.empty()) return Fail("--screenshot needs a display: " + why);
            if (scriptScreenshotHeadless()) return 2;
            if (!quietStdout) std::printf("Running headless: %s.\n", why.c_str());
            headless = true;
        }
    }

    engine::Engine engine(engine::EngineConfig{.headless = headless});
    if (options->now) engine::WallClock::SetTo(*options->now);
    // Until the player chooses (the stored "Quality" wins over this), a software renderer starts
    // below the multisampled levels.
    if (window && !options->quality) {
        engine::QualitySettings::SetQualityLevel(
            engine::QualitySettings::FirstStartLevel(window->GlRenderer()));
        engine::Log::Info("Renderer " + window->GlRenderer() + ": first-start quality " +
                          engine::QualitySettings::names()[static_cast<std::size_t>(
                              engine::QualitySettings::GetQualityLevel())] +
                          ".");
    }
    if (options->touch) engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    kestova::scenes::DirectStart::Current() = direct;
    if (racing) LoadRace(*raceTrack, *options);
    auto& input = engine.AddSystem<engine::InputSystem>();
    engine::UIScriptCommands scriptCommands;
    input.SetScriptHandler(&scriptCommands);
    if (script) input.Play(std::move(*script));
    auto& render = engine.AddSystem<engine::RenderSystem>(window.get());
    // Headless there is no window to measure: the screen is what --window says.
    if (!window) engine::Input::state().SetScreenSize(options->windowWidth, options->windowHeight);
    render.ConnectInput(input);
    // Headless keeps the silent output, so sounds still end and loop on time.
    engine.AddSystem<engine::AudioSystem>(!headless);
    engine.AddSystem<engine::AnimatorSystem>();
    engine.AddSystem<engine::UISystem>();
    // The player options switch the game mixer's snapshots after every scene load.
    GameMixer::Install();
    GameOptions::Install(engine);
    kestova::scenes::RegisterAll(engine);

    // The start-up frames are drawn at the level asked for too, then the choice is stored.
    if (options->quality) engine::QualitySettings::SetQualityLevel(*options->quality);
    if (!services.StartUp(engine, fullStart, error)) return Fail(error);
    if (options->quality) GameOptions::SetCurrentQuality(*options->quality);
    if (!fullStart && !engine.quitRequested()) engine.LoadScene(scene);
    if ((options->autopilot && !fullStart) || telemetry) {
        UserControl* player = engine.FindObjectOfType<UserControl>();
        if (player == nullptr)
            return Fail("scene '" + scene + "' has no player's car for " +
                        (options->autopilot ? "--autopilot" : "--telemetry"));
        if (telemetry) {
            auto& log = player->gameObject().AddComponent<CarTelemetry>();
            log.Log = telemetry;
            // A race car's rows follow the race's step, so they show what the step scored.
            if (RaceController::Current() != nullptr)
                log.SetExecutionOrder(RaceController::kExecutionOrder + 1);
        }
    }
    // A race's results: the reporter joins the race now; the lines go to --json.
    kestova::scenes::RaceReport raceReport;
    raceReport.Seed = services.Seed();
    if (json != nullptr)
        raceReport.Write = [json](const std::string& line) { std::fprintf(json, "%s\n", line.c_str()); };
    const bool raceRun = (racing || json != nullptr) && raceReport.Attach(engine);
    // --revive: the choice is pressed as soon as an offer's countdown starts, if it can be.
    if (RaceController* race = RaceController::Current(); race != nullptr && !options->revive.empty())
        if (auto* popup = race->gameObject().GetComponentInChildren<RevivePopup>(true))
            popup->CountdownStarted.AddListener("--revive", [popup, choice = options->revive] {
                if (choice == "decline")
                    popup->RejectRevive();
                else if (choice == "gold" && popup->CanPay())
                    popup->BuyRevive();
                else if (choice == "advert" && popup->CanWatch())
                    popup->AdvertRevive();
            });
    // --race takes the trophy popup's coins and closes it as they land; --bonus claim presses the
    // bonus once it can be pressed.
    if (kestova::scenes::RaceReport* report = raceRun ? &raceReport : nullptr; report != nullptr && racing)
        if (Orrindale::Kestova::YourScore* results = report->Results())
            if (Orrindale::Kestova::RaceFinishedRoutine* pacing = results->RaceFinished.get())
                if (Orrindale::Kestova::TrophyPopup* popup = pacing->Trophy.get())
                    popup->CoinsLanded.AddListener("--race", [popup] {
                        if (popup->Button) popup->Button->Press();
                    });
    raceReport.ClaimBonus = options->bonus == "claim";
    // A run through the menus reports every race it plays: a race scene is joined as it loads, and
    // its line goes out when the scene is left (the results as they stand) or the game quits.
    struct RaceScenes : engine::System {
        std::function<void()> leaving;
        void SceneUnloading(engine::Scene&) override {
            if (leaving) leaving();
        }
    };
    if (json != nullptr && !racing) {
        engine.AddSystem<RaceScenes>().leaving = [&raceReport] {
            if (!raceReport.Attached()) return;
            raceReport.WriteQuit();
            raceReport.Detach();
        };
        engine.sceneLoaded.emplace_back([&raceReport, &engine](engine::Scene&, engine::LoadSceneMode) {
            if (!raceReport.Attached()) raceReport.Attach(engine);
        });
    }
    kestova::scenes::DemoRaceReport* demo = nullptr;
    if (options->demo) {
        if (auto* player = engine.FindObjectOfType<UserControl>())
            demo = &player->gameObject().AddComponent<kestova::scenes::DemoRaceReport>();
    }
    double limitSeconds = options->seconds.value_or(0.0);
    long limitFrames = options->frames.value_or(0);
    // A race without a limit runs until its results are out; the cap only stops a race that never
    // ends.
    const bool untilResults = raceRun && limitSeconds == 0.0 && limitFrames == 0;
    if (untilResults) limitSeconds = kRaceCapSeconds;
    // An input script runs until it quits (its waits have limits of their own); the cap only
    // stops a script that ends without quitting.
    if (headless && script && limitSeconds == 0.0 && limitFrames == 0) limitSeconds = kScriptCapSeconds;
    // The report waits for the main menu however long the start-up takes.
    if (headless && limitSeconds == 0.0 && limitFrames == 0 && !options->startupReport) limitSeconds = 5.0;
    std::optional<kestova::StartUpReport> report;
    if (options->startupReport) report.emplace(processStart);
    bool reportReady = false;
    // The limits count from the scene's first frame; the start-up frames come before it.
    const auto startFrame = engine.clock.frameCount;
    const double startTime = engine.clock.runTime;
    const double startGameTime = engine.clock.time;
    kestova::app::InstallQuitSignal();
    engine::FrameTimeLog frameTimes;
    const double cpuAtStart = engine::FrameTimeLog::ProcessCpuSeconds();
    long long drawCalls = 0;
    // At the limit a race still running ends as one out of time.
    auto atLimit = [&]() {
        if (raceRun && !untilResults)
            if (RaceController* race = RaceController::Current()) race->EndRace(RaceEndReason::TimeLimit);
        return false;
    };
    auto frame = [&]() {
        if (engine.quitRequested() || kestova::app::QuitSignalled()) return false;
        if (untilResults && raceReport.ResultsOut()) return false;
        if (limitFrames > 0 && engine.clock.frameCount - startFrame >= limitFrames) return atLimit();
        if (limitSeconds > 0.0 && engine.clock.runTime - startTime >= limitSeconds - 1e-9) return atLimit();
        const auto frameStart = std::chrono::steady_clock::now();
        engine.Step();
        if (raceRun) raceReport.Flush();
        if (report && report->AfterFrame(engine)) {
            reportReady = true;
            return false;
        }
        if (options->frameStats) {
            frameTimes.Add(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count());
            drawCalls += render.lastStats().drawCalls;
        }
        return true;
    };
    auto finish = [&]() {
        const double cpuSeconds = engine::FrameTimeLog::ProcessCpuSeconds() - cpuAtStart;
        // Stopped before the race's end: the race as it stood.
        if (raceRun || json != nullptr) raceReport.WriteQuit();
        if (json != nullptr && json != stdout && std::fclose(json) != 0)
            return Fail("cannot write results '" + options->json + "'");
        // A script line that ended the run (a press with no single object, a wait that ran out, a
        // failed write) makes it a failure once the run has closed as a quit would.
        // A quit asked for by the game (a start-up error) carries its own code.
        int exitCode = engine.exitCode();
        std::string scriptFailure = input.scriptFailure();
        if (!options->uiTree.empty() && !engine::UITree::Write(options->uiTree, error)) {
            std::fprintf(stderr, "kestova: cannot write UI tree '%s': %s\n", options->uiTree.c_str(),
                         error.c_str());
            exitCode = 3;
        }
        services.Shutdown();
        if (!options->dumpProfile.empty() && !DumpProfile(options->dumpProfile, error)) {
            std::fprintf(stderr, "kestova: cannot write profile dump '%s': %s\n",
                         options->dumpProfile.c_str(), error.c_str());
            exitCode = 3;
        }
        if (!options->screenshot.empty() && !render.SaveScreenshot(options->screenshot, &error))
            return Fail("cannot write screenshot '" + options->screenshot + "': " + error);
        if (telemetry && !telemetry->Close(error)) return Fail(error);
        if (demo != nullptr) {
            const auto* car = kestova::scenes::CarCatalog::Find(options->car);
            for (const std::string& line :
                 DemoLines(*demo, TrackName(scene), car ? car->CarCaption() : options->car))
                if (!quietStdout) std::printf("%s\n", line.c_str());
        }
        if (options->frameStats) {
            const engine::FrameTimeSummary f = frameTimes.Summarize();
            const double frames = f.frames ? static_cast<double>(f.frames) : 1.0;
            std::printf(
                "Frame times: %zu frames at quality %d, median %.2f ms, 99th percentile %.2f ms, "
                "slowest %.2f ms; processor %.2f ms a frame; %.0f draw calls a frame; peak resident %.1f "
                "MB\n",
                f.frames, engine::QualitySettings::GetQualityLevel(), f.medianMs, f.p99Ms, f.worstMs,
                cpuSeconds * 1000.0 / frames, static_cast<double>(drawCalls) / frames,
                static_cast<double>(engine::FrameTimeLog::PeakResidentKiB()) / 1024.0);
        }
        if (report) {
            // One line on stdout, whatever else happened: the start-up's own error quits with 1.
            const bool failed = !reportReady && engine.exitCode() != 0;
            std::printf("%s\n", report->Json(failed ? report->QuitError() : std::string()).c_str());
            if (failed) return engine.exitCode();
            if (!reportReady && exitCode == 0) {
                std::fprintf(stderr, "kestova: the start-up did not reach the main menu\n");
                exitCode = 1;
            }
            return exitCode;
        }
        // The scene's own frames: the start-up frames before it are not what --frames asked for.
        const std::string ran = engine.activeScene() ? engine.activeScene()->name() : scene;
        if (!quietStdout)
            std::printf("Ran scene %s: %lld frames, %.2f s of game time, %zu objects.\n", ran.c_str(),
                        static_cast<long long>(engine.clock.frameCount - startFrame),
                        engine.clock.time - startGameTime, engine.activeScene()->rootObjects().size());
        if (!scriptFailure.empty()) {
            std::fprintf(stderr, "kestova: %s\n", scriptFailure.c_str());
            exitCode = 3;
        }
        return exitCode;
    };
    return engine::MainLoop::Run(frame, finish);
}
