#pragma once
// kestova --startup-report: how a plain start went, as one JSON line once the main menu has shown
// its first frame. Watches the start-up scene frame by frame (its steps, the benchmark, the
// profile) and keeps what it saw after the scene is gone.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "ui/startup/Benchmark.h"
#include "ui/startup/Intro.h"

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
    // The last error the log saw during the start-up.
    std::string LastError() const;

private:
    double MsSinceStart() const;

    std::chrono::steady_clock::time_point processStart_;
    engine::LogCapture log_;
    engine::Ref<Orrindale::Kestova::Intro> intro_;
    engine::Ref<Orrindale::Kestova::Benchmark> benchmark_;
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
