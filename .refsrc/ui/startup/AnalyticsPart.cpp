/*
 * Holds the start-up sequence until analytics reports ready, its reference goes away or the
 * deadline passes, whichever comes first.
 */
#include "ui/startup/AnalyticsPart.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace Orrindale::Kestova {

void AnalyticsPart::CheckDependencies() {
    IsAssigned(Analytics, "Analytics");
}

engine::Routine AnalyticsPart::Execute() {
    TimedOut = false;
    if (!Analytics) Analytics = engine::Ref<Services::Analytics>(Services::Analytics::GetInstance());
    // Run time: the frames' own time, which a suspend of the application does not advance.
    const engine::Engine& engine = engine::Engine::Current();
    const double giveUpAt = engine.clock.runTime + TimeoutSeconds;
    // The 1e-9 absorbs rounding in the clock, so a frame landing on the deadline counts as past
    // it.
    co_await engine::WaitUntil([this, &engine, giveUpAt] {
        return !Analytics || Analytics->IsReady() || engine.clock.runTime >= giveUpAt - 1e-9;
    });
    // Readiness is asked again, so a service that became ready on the deadline frame is not a
    // time-out.
    if (Analytics && !Analytics->IsReady()) {
        TimedOut = true;
        engine::Log::Warning(fmt::format(
            "Analytics did not report ready within {} s; the start-up goes on and events are still sent.",
            TimeoutSeconds));
    }
}

}  // namespace Orrindale::Kestova
