/*
 * Picks a quality level by timing frames, as a small state machine advanced by Update. Start
 * either settles the result at once from the stored flags or begins a run. A run waits for the
 * optional scene load, then for BenchmarkDelay, then alternates PresetDelay and Measure for each
 * level. NextPreset steps down a level, and Finish stores the result, ends the run and logs it.
 */
#include "ui/startup/Benchmark.h"

#include <algorithm>

#include "car/input/GameOptions.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/QualitySettings.h"
#include "engine/storage/SettingsStore.h"

namespace Orrindale::Kestova {

namespace {

// A failed save is only logged; the run goes on with the flag set in memory.
void StoreFlag(const char* key) {
    engine::SettingsStore& store = GameOptions::Store();
    store.SetInt(key, 1);
    // On the disk before anything is measured: a crash from here on must be seen at the next start.
    if (!store.Save())
        engine::Log::Warning(std::string("The benchmark flag ") + key + " could not be saved.");
}

}  // namespace

bool Benchmark::AlreadyStarted() {
    return GameOptions::Store().GetInt(kStartedKey, 0) == 1;
}

bool Benchmark::AlreadyDone() {
    return GameOptions::Store().GetInt(kCompletedKey, 0) == 1;
}

void Benchmark::CheckDependencies() {
    IsAssigned(Analytics, "Analytics");
}

void Benchmark::Start() {
    ForceRun = false;
    if (AlreadyStarted() && !AlreadyDone()) {
        // The last start never finished its benchmark: the lowest level is the safe choice.
        engine::Log::Warning("The last benchmark did not finish; quality level 0.");
        GameOptions::SetCurrentQuality(0);
        Result = Outcome::Fallback;
        // Finish also sets the completed flag, so later starts take the AlreadyDone branch instead
        // of falling back again.
        Finish();
        return;
    }
    if (AlreadyDone()) {
        Progress = 1.0f;
        IsDone = true;
        Result = Outcome::Done;
        return;
    }
    StoreFlag(kStartedKey);
    Result = Outcome::Ran;
    Progress = 0.0f;
    Total = std::max(1, engine::QualitySettings::count());
    // The longest possible run, with every level tried: with the default times and 3 levels, (1 +
    // 0.25) * 3 + 0.5 = 4.25 s. Stopping at a higher level ends sooner, and Finish then moves
    // Progress straight to 1.
    TotalTime = (SecondsPerPreset + DelayBeforePreset) * static_cast<float>(Total) + DelayBeforeBenchmark;
    FPS = engine::Ref<Framerate>(Framerate::GetInstance());
    // 50 FPS gives 0.02 s. A target of 0 or less gives 0, which any positive average exceeds, so
    // the search goes down to level 0.
    TargetMs = TargetFPS > 0.0f ? 1.0f / TargetFPS : 0.0f;
    engine::Engine& engine = engine::Engine::Current();
    if (Scene.empty() || !engine.HasScene(Scene)) {
        if (!Scene.empty())
            engine::Log::Warning("The benchmark scene " + Scene +
                                 " is not in the build; measuring without it.");
        StartBenchmarkDelay();
        return;
    }
    // Additive keeps the start-up scene, and this component with it, alive beside the benchmark
    // scene.
    load_ = engine.LoadSceneAsync(Scene, engine::LoadSceneMode::Additive);
}

void Benchmark::StartBenchmarkDelay() {
    // Update returns early while load_ is set, so it must be cleared for the delay to count.
    load_.reset();
    BenchmarkDelay = true;
    DelayTimer = 0.0f;
}

void Benchmark::Update() {
    if (IsDone) return;
    if (load_) {
        if (load_->isDone()) StartBenchmarkDelay();
        return;
    }
    if (!BenchmarkDelay && !PresetDelay && !Measure) return;
    const float dt = engine::Time::unscaledDeltaTime();
    CurrentTime += dt;
    Progress = TotalTime > 0.0f ? std::clamp(CurrentTime / TotalTime, 0.0f, 1.0f) : 1.0f;
    if (BenchmarkDelay) {
        DelayTimer += dt;
        if (DelayTimer >= DelayBeforeBenchmark) {
            BenchmarkDelay = false;
            // One past the highest level, because NextPreset decrements first: with 3 levels the
            // first one measured is 2.
            Preset = Total;
            NextPreset();
        }
    } else if (PresetDelay) {
        DelayTimer += dt;
        if (DelayTimer >= DelayBeforePreset) {
            PresetDelay = false;
            if (!FPS) FPS = engine::Ref<Framerate>(Framerate::GetInstance());
            // Restarted only after the delay, so the frames around the level switch stay out of
            // the average.
            FPS->Reset();
            MeasurementTimer = 0.0f;
            Measure = true;
        }
    } else if (Measure) {
        MeasurementTimer += dt;
        if (MeasurementTimer >= SecondsPerPreset) {
            Measure = false;
            // The average is a frame time, so larger means slower; a missing counter is treated as
            // too slow.
            if (!FPS || FPS->Average > TargetMs)
                NextPreset();
            else
                Finish();
        }
    }
}

void Benchmark::NextPreset() {
    --Preset;
    if (Preset < 0) {
        // Too slow for every level: the last one tried, 0, stays.
        Finish();
        return;
    }
    GameOptions::SetCurrentQuality(Preset);
    DelayTimer = 0.0f;
    PresetDelay = true;
}

void Benchmark::Finish() {
    Progress = 1.0f;
    // The choice is stored even when the engine already stood at that level (the option itself
    // stores only a change), so the next start does not fall back to its first-start guess.
    GameOptions::Store().SetInt("Quality", engine::QualitySettings::GetQualityLevel());
    // Comes after the quality is set, so the save inside StoreFlag writes both together.
    StoreFlag(kCompletedKey);
    IsDone = true;
    BenchmarkDelay = PresetDelay = Measure = false;
    LogResult();
}

void Benchmark::LogResult() {
    const platform::AnalyticsParameters parameters = {
        {"Quality", std::to_string(engine::QualitySettings::GetQualityLevel())}};
    if (Analytics != nullptr)
        Analytics->LogEvent(kResultEvent, parameters);
    else
        platform::IAnalytics::Log(kResultEvent, parameters);
}

}  // namespace Orrindale::Kestova
