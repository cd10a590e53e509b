/*
 * Runs two things side by side: a routine that executes the start-up steps in order, and Update,
 * which moves the progress bar and switches scenes. They meet only through the events: steps
 * dispatch progress and the prepared load, and the listeners store them in BenchmarkLoad,
 * SceneLoad and NextScene for Update to read. The switch depends on the bar alone, not on
 * stepsDone_.
 */
#include "ui/startup/Intro.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeName.h"
#include "engine/math/Mathf.h"
#include "saves/LegacyProfileMigration.h"
#include "saves/PlayerProfile.h"

namespace Orrindale::Kestova {

namespace SavesLayer = Orrindale::Kestova::Saves;

void Intro::CheckDependencies() {
    IsAssigned(Saves, "Saves");
    IsAssigned(indicator, "indicator");
    IsArrayAssigned(Parts, "Parts");
    IsAssigned(OnBenchmarkProgress, "OnBenchmarkProgress");
    IsAssigned(OnSceneProgress, "OnSceneProgress");
    IsAssigned(OnSceneReady, "OnSceneReady");
}

// Compares the first position of each of the two steps, found by class name. A list without a
// profile step passes; profile at 1 and remote at 3 is reported as loaded before.
std::string Intro::CheckOrder(const std::vector<engine::Ref<IntroPart>>& parts) {
    int remote = -1, profile = -1;
    for (int i = 0; i < static_cast<int>(parts.size()); ++i) {
        const IntroPart* part = parts[static_cast<std::size_t>(i)].get();
        if (part == nullptr) continue;
        const std::string_view name = part->TypeName();
        if (name == "RemoteConfigPart" && remote < 0) remote = i;
        if (name == "LoadProfilePart" && profile < 0) profile = i;
    }
    // Needs its own test: a missing remote stays at -1, which the position comparison below would
    // let through.
    if (profile >= 0 && remote < 0) return "the profile is loaded without the remote configuration";
    if (profile >= 0 && profile < remote) return "the profile is loaded before the remote configuration";
    return {};
}

void Intro::OnEnable() {
    if (OnBenchmarkProgress != nullptr) OnBenchmarkProgress->AddListener(this, &Intro::BenchmarkProgress);
    if (OnSceneProgress != nullptr) OnSceneProgress->AddListener(this, &Intro::SceneProgress);
    if (OnSceneReady != nullptr) OnSceneReady->AddListener(this, &Intro::SceneReady);
}

void Intro::OnDisable() {
    if (OnBenchmarkProgress != nullptr) OnBenchmarkProgress->RemoveListener(this, &Intro::BenchmarkProgress);
    if (OnSceneProgress != nullptr) OnSceneProgress->RemoveListener(this, &Intro::SceneProgress);
    if (OnSceneReady != nullptr) OnSceneReady->RemoveListener(this, &Intro::SceneReady);
}

void Intro::Start() {
    // The oldest installs kept their profile in the settings store: converted once, first of all.
    firstStart_ = SavesLayer::LegacyProfileMigration::NeverRan(SavesLayer::PlayerProfile::Settings());
    if (ConvertLegacyProfile)
        SavesLayer::LegacyProfileMigration::Run(SavesLayer::PlayerProfile::Settings(), Tires);
    if (ResetDailyGoalTargets) ResetDailyGoalTargets();
    // Started last, so the steps run on a converted profile and reset targets.
    StartRoutine(RunParts());
}

engine::Routine Intro::RunParts() {
    for (Part = 0; Part < static_cast<int>(Parts.size()); ++Part) {
        IntroPart* part = Parts[static_cast<std::size_t>(Part)].get();
        if (part == nullptr) continue;
        BeginStep(*part);
        // The next step starts only when this one has finished, so a step that never ends leaves
        // stepsDone_ false.
        co_await part->Execute();
        EndStep();
    }
    stepsDone_ = true;
}

void Intro::BeginStep(const IntroPart& part) {
    stepStart_ = std::chrono::steady_clock::now();
    stepStartFrame_ = engine::Time::frameCount();
    // Recorded before the step runs, so a step that hangs still appears in the report, with 0 ms
    // and 0 frames.
    steps_.push_back({part.TypeName(), 0.0, 0});
}

void Intro::EndStep() {
    StepRecord& record = steps_.back();
    record.ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - stepStart_).count();
    // Stays 0 for a step that finishes within the frame it began in.
    record.frames = engine::Time::frameCount() - stepStartFrame_;
}

void Intro::Update() {
    // A finished benchmark with the scene at 0.4 gives 0.5 + 0.2 = 0.7; only both at 1 fill the
    // bar.
    const float target = std::clamp(0.5f * BenchmarkLoad + 0.5f * SceneLoad, 0.0f, 1.0f);
    bar_ = engine::Mathf::MoveTowards(bar_, target, engine::Time::unscaledDeltaTime());
    if (indicator) indicator->SetValue(bar_, false);
    // IsSwitchingScenes lets the part below run once, though Update may be called again before the
    // scene changes or the game quits.
    if (IsSwitchingScenes || bar_ < 1.0f) return;
    IsSwitchingScenes = true;
    if (NextScene) {
        NextScene->SetAllowSceneActivation(true);
        return;
    }
    QuitError = kNoSceneReadyError;
    engine::Log::Error(kNoSceneReadyError);
    engine::Engine::Current().RequestQuit(kQuitExitCode);
}

void Intro::OnDestroy() {
    // Not GetInstance: while the engine goes down nothing new is made.
    SavesLayer::SaveSystem* saves = Saves ? Saves.get() : engine::FindService<SavesLayer::SaveSystem>();
    if (saves != nullptr) saves->GameStarted = true;
}

}  // namespace Orrindale::Kestova
