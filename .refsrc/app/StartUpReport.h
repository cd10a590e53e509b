#pragma once
// kestova --startup-report: how a plain start went, as one JSON line once the main menu has shown
// its first frame. Watches the start-up scene frame by frame (its steps, the benchmark, the
// profile) and keeps what it saw after the scene is gone.
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "services/LoadRemoteConfig.h"
#include "ui/startup/Benchmark.h"
#include "ui/startup/Intro.h"
#include "ui/startup/LoadScenePart.h"

namespace engine {
class Engine;
}

namespace kestova {

class StartUpReport {
public:
    // `processStart`: the wall time the figures count from.
    explicit StartUpReport(std::chrono::steady_clock::time_point processStart);

    // After every frame. True once the main menu has drawn its first frame: the report is ready.
    bool AfterFrame(engine::Engine& engine);

    // The JSON line; with `error` (a start-up that quit on its own error) that message as "error".
    std::string Json(const std::string& error = {}) const;
    // The error the start-up quit with; empty when it did not.
    std::string QuitError() const;

private:
    double MsSinceStart() const;

    std::chrono::steady_clock::time_point processStart_;
    engine::Ref<Orrindale::Kestova::Intro> intro_;
    engine::Ref<Orrindale::Kestova::Benchmark> benchmark_;
    engine::Ref<Orrindale::Kestova::LoadScenePart> scenePart_;
    engine::Ref<Orrindale::Kestova::Services::LoadRemoteConfig> remote_;
    std::string remoteState_ = "None";
    std::map<std::string, std::string> remoteChanged_;
    int remoteParseErrors_ = 0;
    bool analyticsReady_ = false;
    bool firstStart_ = false;
    std::vector<Orrindale::Kestova::Intro::StepRecord> steps_;
    Orrindale::Kestova::Benchmark::Outcome benchmarkOutcome_ =
        Orrindale::Kestova::Benchmark::Outcome::NotStarted;
    std::optional<double> msToFirstFrame_, msToStepsDone_, msToMainMenu_;
    std::int64_t framesToMainMenu_ = 0;
    int quality_ = 0;
    std::string profile_;
};

}  // namespace kestova
