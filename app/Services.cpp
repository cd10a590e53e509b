#include "app/Services.h"

#include <chrono>
#include <cstdlib>
#include <system_error>

#include "car/definition/CarUpgradeLevels.h"
#include "engine/core/Analytics.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/math/Random.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/SettingsStore.h"
#include "platform/IAdvertising.h"
#include "platform/IAnalytics.h"
#include "platform/ICrashReporter.h"
#include "platform/JsonLinesCrashReporter.h"
#include "platform/LocalAdvertising.h"
#include "platform/LocalPlayServices.h"
#include "platform/MainThreadQueue.h"
#include "platform/MainThreadQueueSystem.h"
// Their asset types register where the headers are seen; the remote-configuration list names them
// before any race does.
#include "meta/Loading.h"
#include "meta/results/RaceScoreReporter.h"
#include "platform/LocalAnalytics.h"
#include "platform/LocalRemoteConfig.h"
#include "race/DriftConfig.h"
#include "race/EarnedCoinsCoeficients.h"
#include "race/Revive.h"
#include "saves/LoadProfilePart.h"
#include "saves/PlayerProfile.h"
#include "saves/Profile.h"
#include "saves/SaveSystem.h"
#include "scenes/AdvertsBuilder.h"
#include "scenes/StartUpScene.h"
#include "services/Analytics.h"
#include "services/LoadRemoteConfig.h"
#include "services/PlaytimeTracker.h"
#include "services/RemoteConfigList.h"
#include "services/adverts/Config.h"
#include "services/play/LeaderboardIds.h"
#include "ui/startup/AnalyticsPart.h"
#include "ui/startup/Intro.h"

namespace kestova {

using Orrindale::Kestova::Intro;
using Orrindale::Kestova::Saves::LoadProfilePart;
using Orrindale::Kestova::Saves::PlayerProfile;
using Orrindale::Kestova::Saves::SaveSystem;
using Orrindale::Kestova::Services::Analytics;
using Orrindale::Kestova::Services::LoadRemoteConfig;
using Orrindale::Kestova::Services::RemoteConfigList;

namespace {

// Folds the upper half of the clock into the lower one, since the cast keeps only the low bits of
// the result. With 32-bit unsigned, ticks of 0x500000003 give 5 ^ 3 = 6, where a plain cast would
// give 3.
unsigned SeedFromClock() {
    auto ticks = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    return static_cast<unsigned>(ticks ^ (ticks >> 32));
}

}  // namespace

Services::Services() = default;

// Each Current pointer is cleared only if it still points at this object's own service, so one
// registered by someone else stays. This happens before the members are destroyed, while the
// addresses can still be compared.
Services::~Services() {
    if (platform::IPlayServices::Current() == playServices_.get())
        platform::IPlayServices::SetCurrent(nullptr);
    if (platform::IAdvertising::Current() == advertising_.get()) platform::IAdvertising::SetCurrent(nullptr);
    if (platform::IAnalyticsService::Current() == analytics_.get())
        platform::IAnalyticsService::SetCurrent(nullptr);
    if (platform::IRemoteConfig::Current() == remoteConfig_.get())
        platform::IRemoteConfig::SetCurrent(nullptr);
    if (platform::ICrashReporter::Current() == crashReporter_.get())
        platform::ICrashReporter::SetCurrent(nullptr);
}

// Fills the members that StartUp relies on, so it must succeed first. Stops at the first failure;
// errors from a settings file get the option's name in front, to show which file is meant.
bool Services::Configure(const Options& options, std::string& error) {
    if (!ServiceOptions::Check(options.services, error)) return false;
    const ServiceOptions& s = options.services;
    if (!s.playServicesFile.empty() &&
        !platform::PlayServicesSettings::FromJsonFile(s.playServicesFile, playServicesSettings_, error)) {
        error = "--play-services: " + error;
        return false;
    }
    if (!s.advertsFile.empty() &&
        !platform::AdvertsSettings::FromJsonFile(s.advertsFile, advertsSettings_, error)) {
        error = "--adverts: " + error;
        return false;
    }
    if (!s.remoteConfigFile.empty() &&
        !platform::RemoteConfigSettings::FromJsonFile(s.remoteConfigFile, remoteConfigSettings_, error)) {
        error = "--remote-config: " + error;
        return false;
    }
    if (!s.analyticsFile.empty() &&
        !platform::AnalyticsSettings::FromJsonFile(s.analyticsFile, analyticsSettings_, error)) {
        error = "--analytics: " + error;
        return false;
    }
    // Applied after the file has been read, so the command line wins over the file's PlayerId.
    // Signing out comes last and would win over signing in.
    if (s.signedIn) playServicesSettings_.PlayerId = *s.signedIn;
    if (s.signedOut) playServicesSettings_.PlayerId.clear();

    // Only remembered here; StartUp creates the directory.
    dataDirectory_ =
        options.dataDir.empty() ? engine::DataDirectory::Path() : std::filesystem::path(options.dataDir);

    std::filesystem::path assets = KESTOVA_ASSETS_DIR;
    // A variable that is set but empty counts as not set and leaves the built-in path.
    if (const char* env = std::getenv("KESTOVA_ASSETS"); env != nullptr && *env != '\0') assets = env;
    std::error_code ec;
    // The error_code overload makes a missing or unreadable path come back as false instead of an
    // exception.
    if (!std::filesystem::is_directory(assets, ec)) {
        error = "the game's assets are not at '" + assets.string() +
                "' (set KESTOVA_ASSETS to the assets folder)";
        return false;
    }
    // Done before any engine exists because main looks up tracks and cars under this root right
    // after Configure.
    engine::Resources::SetRoot(assets);

    // The demo is covered too: main has turned it into a race by the time it calls Configure.
    profileInMemory_ = !options.race.empty() && !options.withProfile;
    // A given seed wins, then the demo's fixed one, which makes demo runs repeat; other runs draw
    // theirs from the clock.
    seed_ = s.seed ? *s.seed : options.demo ? kDemoSeed : SeedFromClock();
    // Seeds above the int range wrap to negative values, 4294967295 to -1 with 32-bit types, so
    // different seeds stay different.
    engine::Random::InitState(static_cast<int>(seed_));
    return true;
}

// Needs a successful Configure and an engine whose scenes are registered. For a full start it
// returns with the steps still to run, and main's frame loop carries them on; otherwise it steps
// the engine itself until they are done, so that main can load the requested scene next.
bool Services::StartUp(engine::Engine& engine, bool fullStart, std::string& error) {
    std::error_code ec;
    // A directory that already exists is no error here; the test after it makes sure that the path
    // really is a directory.
    std::filesystem::create_directories(dataDirectory_, ec);
    if (ec || !std::filesystem::is_directory(dataDirectory_, ec)) {
        error = "cannot use data directory '" + dataDirectory_.string() +
                "': " + (ec ? ec.message() : std::string("not a directory"));
        return false;
    }
    engine::DataDirectory::SetPath(dataDirectory_);
    // The whole log of the run, whatever the console shows.
    if (!engine::Log::OpenFile(dataDirectory_ / kLogFile))
        engine::Log::Warning("The log file " + (dataDirectory_ / kLogFile).string() + " cannot be written.");
    engine::SettingsStore::Default().SetDirectory(dataDirectory_);
    engine::Log::Info("Random seed " + std::to_string(seed_) + " (repeat with --seed " +
                      std::to_string(seed_) + ").");

    crashReporter_ = std::make_unique<platform::JsonLinesCrashReporter>(dataDirectory_);
    platform::ICrashReporter::SetCurrent(crashReporter_.get());
    // The four services created below with this queue share it. The engine gets a system for it,
    // while Shutdown drains it by hand.
    platform::MainThreadQueue& queue = platform::MainThreadQueue::Main();
    engine.AddSystem<platform::MainThreadQueueSystem>(queue);
    analytics_ = std::make_unique<platform::LocalAnalytics>(dataDirectory_, queue, analyticsSettings_);
    platform::IAnalyticsService::SetCurrent(analytics_.get());
    // The engine's own events (a level completed) are recorded beside the game's.
    engine::Analytics::SetReceiver(
        [analytics = analytics_.get()](std::string_view name,
                                       const engine::Analytics::Parameters& parameters) {
            analytics->LogEngineEvent(name, parameters);
        });
    // The game's analytics layer, for the whole run; it is also what the save system sends through.
    // It also carries the play-time tracker, which reports a profile's first minutes once each.
    Analytics::GetInstance()->gameObject().AddComponent<Orrindale::Kestova::Services::PlaytimeTracker>();
    remoteConfig_ =
        std::make_unique<platform::LocalRemoteConfig>(dataDirectory_, queue, remoteConfigSettings_);
    platform::IRemoteConfig::SetCurrent(remoteConfig_.get());
    playServices_ =
        std::make_unique<platform::LocalPlayServices>(dataDirectory_, queue, playServicesSettings_);
    platform::IPlayServices::SetCurrent(playServices_.get());
    // What the play-services account holds for the game: its achievements and leaderboards.
    {
        // A catalogue that cannot be read costs only a warning. It has its own error string so
        // that the caller's error stays untouched while StartUp goes on.
        platform::PlayServicesCatalogue catalogue;
        std::string catalogueError;
        if (platform::PlayServicesCatalogue::FromJsonFile(engine::Resources::root() / kPlayServicesCatalogue,
                                                          catalogue, catalogueError))
            playServices_->SetCatalogue(std::move(catalogue));
        else
            engine::Log::Warning("The play services have no achievements or leaderboards: " + catalogueError);
    }
    // Its own random stream, seeded like the game's, so that --seed repeats the fills too.
    advertising_ =
        std::make_unique<platform::LocalAdvertising>(queue, advertsSettings_, seed_, engine.headless());
    platform::IAdvertising::SetCurrent(advertising_.get());
    // Cars read the player's completed upgrade stages from the current profile.
    struct ProfileUpgrades : CarUpgradeLevels::Source {
        int Level(int carId, CarTuningType type) const override {
            // The profile's car ids are 16 bits wide. Without the range check the cast would wrap,
            // and 65537 would read the upgrades of car 1. The profile is looked up on each call,
            // so a change of profile takes effect at once.
            if (!PlayerProfile::CurrentProfile() || carId < 0 || carId > 0xFFFF) return 0;
            return PlayerProfile::CarUpgradeLevel(static_cast<std::uint16_t>(carId), type);
        }
    };
    engine.Services().Provide<CarUpgradeLevels::Source>(std::make_shared<ProfileUpgrades>());
    // Career races post their score to the track's leaderboard on the play services.
    struct LeaderboardReporter : Orrindale::Kestova::RaceScoreReporter {
        bool Report(const std::string& leaderboard, std::int64_t score) override {
            return Orrindale::Kestova::Services::LeaderboardIds::ReportScore(leaderboard, score);
        }
    };
    engine.Services().Provide<Orrindale::Kestova::RaceScoreReporter>(std::make_shared<LeaderboardReporter>());

    if (profileInMemory_) {
        // A headless race on a fresh profile: no sign-in, nothing read, nothing written.
        auto profile = std::make_shared<Orrindale::Kestova::Saves::Profile>();
        // Such a run loads no profile, so the full count is set here, before the profile becomes
        // current.
        profile->Tires = kTireCapacity;
        PlayerProfile::SetCurrentProfile(std::move(profile));
        SaveSystem* saves = SaveSystem::GetInstance();
        saves->KeepInMemory = true;
    }
    // Filled in before LoadScene, so that the values are in place while the scene is built.
    scenes::StartUpSettings& startUp = engine.Services().Get<scenes::StartUpSettings>();
    startUp.fullStart = fullStart && !profileInMemory_;
    // The race's fresh profile is already current: the start-up neither converts nor loads one.
    startUp.loadProfile = !profileInMemory_;
    startUp.tires = kTireCapacity;
    if (!engine.HasScene(scenes::StartUpScene::kSceneName)) {
        error = std::string("the scene ") + scenes::StartUpScene::kSceneName + " is not in the build";
        return false;
    }
    engine.LoadScene(scenes::StartUpScene::kSceneName);
    // Kept across every scene from here on.
    scenes::AdvertsBuilder::Build();
    // Held as a Ref because the wait below steps the engine and tests it again before every frame;
    // the object may go away with its scene.
    engine::Ref<Intro> intro(engine.FindObjectOfType<Intro>());
    if (!intro) {
        error = std::string("the scene ") + scenes::StartUpScene::kSceneName + " has no start-up steps";
        return false;
    }
    // The one-per-game save system outlives the scene: made now, not while the scene was built.
    SaveSystem* saves = SaveSystem::GetInstance();
    // A scene reloaded after a sign-out goes through the loading screen, advert first.
    saves->ReloadScene = [](const std::string& scene) { Orrindale::Kestova::Loading::LoadScene(scene); };
    // The steps get their save system and analytics here, after the scene has loaded and before
    // this method or main steps the engine.
    intro->Saves = saves;
    for (auto* part : engine.FindObjectsOfType<LoadProfilePart>()) part->Saves = saves;
    for (auto* part : engine.FindObjectsOfType<Orrindale::Kestova::AnalyticsPart>())
        part->Analytics = Analytics::GetInstance();
    if (startUp.fullStart) return true;
    // No time limit, as on the device: the stand-ins always answer; a closed window ends the wait.
    while (intro && !intro->StepsDone() && !engine.quitRequested()) engine.Step();
    // Also reached when a quit ended the wait early; main checks quitRequested before it loads the
    // next scene.
    SaveSystem::GetInstance()->GameStarted = true;
    return true;
}

// Does nothing without an engine, without a current profile or when the profile lives only in
// memory. main dumps the profile after this call, so the dump shows the state of the last save.
void Services::Shutdown() {
    if (engine::Engine::TryCurrent() == nullptr || !PlayerProfile::CurrentProfile() || profileInMemory_)
        return;
    SaveSystem::Save();
    SaveSystem* saves = SaveSystem::GetInstance();
    platform::MainThreadQueue& queue = platform::MainThreadQueue::Main();
    int frames = 0;
    // No engine frames run any more, so the queue is drained directly, at most kShutdownFrames
    // times. A save still waiting its turn keeps the loop going as well as one under way.
    while ((saves->Cloud.Busy() || saves->Cloud.HasQueuedSave()) && frames < kShutdownFrames) {
        queue.Drain();
        ++frames;
    }
    // Running out of passes does not fail the exit; it only leaves this warning in the log.
    if (saves->Cloud.Busy()) engine::Log::Warning("The cloud did not answer the last save before exit.");
}

}  // namespace kestova
