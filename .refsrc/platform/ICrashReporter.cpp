/*
 * Binds a crash reporter to the running engine through its service registry, and forwards reports
 * to whichever reporter is registered when they are made.
 */
#include "platform/ICrashReporter.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace platform {

ICrashReporter* ICrashReporter::Current() {
    return engine::FindService<ICrashReporter>();
}
void ICrashReporter::SetCurrent(ICrashReporter* reporter) {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (engine == nullptr) {
        if (reporter != nullptr)
            engine::Log::Warning("ICrashReporter: connected with no engine running; nothing will use it.");
        return;
    }
    if (reporter != nullptr)
        engine->Services().Provide<ICrashReporter>(*reporter);
    else
        engine->Services().Withdraw<ICrashReporter>();
}

void ICrashReporter::Report(std::string_view message, std::string_view stackTrace) {
    // With no reporter the report is dropped without a log line, so callers that need a trace must
    // log the error themselves.
    if (ICrashReporter* current = Current()) current->ReportException(message, stackTrace);
}

}  // namespace platform
