#pragma once
// The first start's graphics benchmark: beside the start-up scene it loads a benchmark scene and
// measures the mean frame time at each quality level, from the highest down, until one reaches
// TargetFPS; that level becomes the player's quality option. The settings-store flags make it
// run once per install: a run that was begun and never finished (the game was killed during it)
// falls back to level 0 at the next start.
//
// The start-up step enables the component and polls Progress and IsDone.
#include <cstdint>
#include <memory>
#include <string>

#include "core/BaseBehaviour.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Ref.h"
#include "platform/IAnalytics.h"
#include "ui/base/Framerate.h"

namespace Orrindale::Kestova {

class Benchmark : public Orrindale::BaseBehaviour {
    ENGINE_COMPONENT(Benchmark)
public:
    static constexpr const char* kStartedKey = "BenchmarkStarted";
    static constexpr const char* kCompletedKey = "BenchmarkCompleted";
    static constexpr const char* kResultEvent = "Benchmark";

    // How this start's benchmark went, for the start-up report.
    enum class Outcome { NotStarted, Ran, Fallback, Done };

    void CheckDependencies() override;
    void Start() override;
    void Update() override;

    static bool AlreadyStarted();
    static bool AlreadyDone();

    platform::IAnalytics* Analytics = nullptr;  // the process's analytics when not set
    std::string Scene;                          // the benchmark scene; none measures what is shown
    float DelayBeforeBenchmark = 0.5f;
    float DelayBeforePreset = 0.25f;
    float SecondsPerPreset = 1.0f;
    // Below a 60 Hz frame-rate cap: at 60 the jitter of a capped frame fails every level.
    float TargetFPS = 50.0f;
    bool ForceRun = false;

    int Preset = 0;
    float DelayTimer = 0.0f;
    float MeasurementTimer = 0.0f;
    engine::Ref<Framerate> FPS;
    bool BenchmarkDelay = false;
    bool PresetDelay = false;
    bool Measure = false;
    float TargetMs = 0.0f;  // seconds per frame, despite the name
    int Total = 1;
    float CurrentTime = 0.0f;
    float TotalTime = 0.0f;
    float Progress = 0.0f;
    bool IsDone = false;
    Outcome Result = Outcome::NotStarted;

private:
    void StartBenchmarkDelay();
    void NextPreset();
    void Finish();
    void LogResult();

    std::shared_ptr<engine::AsyncOperation> load_;
};

}  // namespace Orrindale::Kestova
