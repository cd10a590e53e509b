/*
 * Hands exceptions to the current crash reporter, a plain pointer not owned here; while that is
 * null, a report is dropped.
 */
#include "platform/ICrashReporter.h"

namespace platform {

namespace {
ICrashReporter* g_current = nullptr;
}

ICrashReporter* ICrashReporter::Current() {
    return g_current;
}
void ICrashReporter::SetCurrent(ICrashReporter* reporter) {
    g_current = reporter;
}

void ICrashReporter::Report(std::string_view message, std::string_view stackTrace) {
    if (g_current != nullptr) g_current->ReportException(message, stackTrace);
}

}  // namespace platform
