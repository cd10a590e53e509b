#pragma once
// Start-up step: switches the benchmark on, reports its progress every frame on OnProgress and
// finishes once it is done (after reporting the final progress).
#include "core/IntroPart.h"
#include "core/events/FloatGameEvent.h"
#include "engine/core/Ref.h"
#include "ui/startup/Benchmark.h"

namespace Orrindale::Kestova {

class BenchmarkPart : public IntroPart {
    ENGINE_COMPONENT(BenchmarkPart)
public:
    engine::Routine Execute() override;
    void CheckDependencies() override;

    engine::Ref<Orrindale::Kestova::Benchmark> Benchmark;
    Events::FloatGameEvent* OnProgress = nullptr;
};

}  // namespace Orrindale::Kestova
