#pragma once
// Crash and exception reports. The app installs one reporter for the process; with none installed
// reports go nowhere (the log still has them).
#include <string>
#include <string_view>

namespace platform {

class ICrashReporter {
public:
    virtual ~ICrashReporter() = default;
    virtual void SetUserId(std::string_view userId) = 0;
    virtual void ReportException(std::string_view message, std::string_view stackTrace) = 0;

    // The current engine's (a service on it): a new engine has none, and the one set goes with its
    // engine. SetCurrent(nullptr) withdraws it.
    static ICrashReporter* Current();
    static void SetCurrent(ICrashReporter* reporter);
    // Reports through the current reporter, if any.
    static void Report(std::string_view message, std::string_view stackTrace);
};

}  // namespace platform
