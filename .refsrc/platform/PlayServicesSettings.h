#pragma once
// How the local play-services stand-in behaves, so that every path of the game can be exercised:
// set by code or read from a JSON file, for example
//   {"playerId": "g042", "signInFails": false, "openFails": false, "readFails": false,
//    "empty": false, "corrupt": false, "commitFails": false, "latencyFrames": 2,
//    "signOutAfterFrames": -1}
#include <filesystem>
#include <string>

namespace platform {

struct PlayServicesSettings {
    std::string PlayerId;  // empty: no account on the device, sign-in answers "not signed in"
    bool SignInFails = false;
    bool OpenFails = false;
    bool ReadFails = false;
    bool Empty = false;    // reads find no data
    bool Corrupt = false;  // reads return bytes that are not a profile
    bool CommitFails = false;
    // Frames between a request and its answer, 0 to kMaxLatencyFrames (ten seconds at 60 frames
    // a second; the start-up gives up waiting for sign-in well after that).
    int LatencyFrames = 2;
    int SignOutAfterFrames = -1;  // frames after signing in at which the player is signed out; -1 never

    static constexpr int kMaxLatencyFrames = 600;

    // Unknown keys, values of the wrong type and latencies outside 0 to kMaxLatencyFrames fail
    // with a one-line reason.
    static bool FromJsonText(const std::string& text, PlayServicesSettings& out, std::string& error);
    static bool FromJsonFile(const std::filesystem::path& path, PlayServicesSettings& out,
                             std::string& error);
    // The settings as a file holds them (every key), which FromJsonText reads back.
    std::string ToJsonText() const;

    friend bool operator==(const PlayServicesSettings&, const PlayServicesSettings&) = default;
};

}  // namespace platform
