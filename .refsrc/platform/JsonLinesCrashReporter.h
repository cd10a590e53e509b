#pragma once
// Crash reports as JSON lines in the data directory ("crash-reports.jsonl", rotated to
// "crash-reports.jsonl.1" past 1 MiB), one object per exception: time, user id, message and stack trace.
#include <filesystem>
#include <string>

#include "platform/ICrashReporter.h"

namespace platform {

class JsonLinesCrashReporter : public ICrashReporter {
public:
    explicit JsonLinesCrashReporter(const std::filesystem::path& dataDirectory);
    void SetUserId(std::string_view userId) override;
    void ReportException(std::string_view message, std::string_view stackTrace) override;

    const std::filesystem::path& FilePath() const { return path_; }
    const std::string& UserId() const { return userId_; }

private:
    std::filesystem::path path_;
    std::string userId_;
};

}  // namespace platform
