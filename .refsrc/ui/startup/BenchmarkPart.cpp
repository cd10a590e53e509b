/*
 * Runs the benchmark component as one start-up step, polling it once per frame.
 */
#include "ui/startup/BenchmarkPart.h"

namespace Orrindale::Kestova {

void BenchmarkPart::CheckDependencies() {
    IsAssigned(Benchmark, "Benchmark");
    IsAssigned(OnProgress, "OnProgress");
}

engine::Routine BenchmarkPart::Execute() {
    if (!Benchmark) co_return;
    Benchmark->SetEnabled(true);
    Benchmark->gameObject().SetActive(true);
    while (Benchmark && !Benchmark->IsDone) {
        if (OnProgress != nullptr) OnProgress->Dispatch(Benchmark->Progress);
        co_await engine::NextFrame();
    }
    // A benchmark that vanished during the wait reports 1, so listeners still see a finished step.
    if (OnProgress != nullptr) OnProgress->Dispatch(Benchmark ? Benchmark->Progress : 1.0f);
}

}  // namespace Orrindale::Kestova
