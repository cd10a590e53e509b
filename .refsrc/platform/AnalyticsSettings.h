#pragma once
// How the local analytics stand-in behaves, set by code or read from a JSON file, for example
//   {"dependencies": "Available", "latencyFrames": 2, "noAnswer": false}
// Any other "dependencies" text is the status the dependency check answers; with "noAnswer" the
// check is never answered at all.
#include <filesystem>
#include <string>

#include "platform/IAnalyticsService.h"

namespace platform {

struct AnalyticsSettings {
    std::string Dependencies = IAnalyticsService::kAvailable;
    int LatencyFrames = 2;  // 0 to kMaxLatencyFrames
    bool NoAnswer = false;

    static constexpr int kMaxLatencyFrames = 600;

    // Unknown keys, values of the wrong type and values out of range fail with a one-line reason.
    static bool FromJsonText(const std::string& text, AnalyticsSettings& out, std::string& error);
    static bool FromJsonFile(const std::filesystem::path& path, AnalyticsSettings& out, std::string& error);
};

}  // namespace platform
