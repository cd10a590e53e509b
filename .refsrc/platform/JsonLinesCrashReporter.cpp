/*
 * Turns each reported exception into one JSON object and appends it to a file in the data
 * directory, stamped with the user id last set.
 */
#include "platform/JsonLinesCrashReporter.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/storage/AppendLog.h"

namespace platform {

JsonLinesCrashReporter::JsonLinesCrashReporter(const std::filesystem::path& dataDirectory)
    : path_(dataDirectory / "crash-reports.jsonl") {}

void JsonLinesCrashReporter::SetUserId(std::string_view userId) {
    userId_ = userId;
}

void JsonLinesCrashReporter::ReportException(std::string_view message, std::string_view stackTrace) {
    const std::int64_t now = engine::WallClock::Now();
    // The dump below uses no indentation and escapes line breaks, so a multi-line stack trace
    // still fills one line; bytes that are not valid UTF-8 are replaced, where the default handler
    // would throw.
    nlohmann::json line = {{"time", now},
                           {"userId", userId_},
                           {"message", std::string(message)},
                           {"stackTrace", std::string(stackTrace)}};
    // Never report a failure to report: that could loop; the log has the original error anyway.
    if (!engine::AppendLog::Append(path_,
                                   line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)))
        engine::Log::Warning("Crash report could not be written to " + path_.string());
}

}  // namespace platform
