#pragma once
// How the local remote-configuration stand-in behaves: the server's values and how each step of
// the service answers, set by code or read from a JSON file, for example
//   {"values": {"revive_price": 5, "camera_allow_change": "False"}, "dependencies": "Available",
//    "settings": "ok", "defaults": "ok", "fetch": "ok", "latencyFrames": 2,
//    "fetchTimeoutSeconds": 5}
// A string value is the value text itself, a number or boolean its JSON text ("5", "true"). Any
// other "dependencies" text is the status the dependency check answers. A step answers "ok",
// "cancel" or "fault"; a fetch may also "hang", and then faults when its time-out runs out.
#include <filesystem>
#include <string>

#include "platform/IRemoteConfig.h"

namespace platform {

struct RemoteConfigSettings {
    enum class Outcome { Ok, Cancel, Fault, Hang };

    IRemoteConfig::Values Values;  // the server's values; none by default
    std::string Dependencies = IRemoteConfig::kAvailable;
    Outcome Settings = Outcome::Ok;
    Outcome Defaults = Outcome::Ok;
    Outcome Fetch = Outcome::Ok;
    int LatencyFrames = 2;  // frames between a request and its answer, 0 to kMaxLatencyFrames
    // The service's own fetch time-out in seconds of run time (used when the game asks for 0).
    double FetchTimeoutSeconds = 5.0;

    static constexpr int kMaxLatencyFrames = 600;
    static constexpr double kMaxFetchTimeoutSeconds = 3600.0;

    // Unknown keys, values of the wrong type and values out of range fail with a one-line reason.
    static bool FromJsonText(const std::string& text, RemoteConfigSettings& out, std::string& error);
    static bool FromJsonFile(const std::filesystem::path& path, RemoteConfigSettings& out,
                             std::string& error);
};

}  // namespace platform
