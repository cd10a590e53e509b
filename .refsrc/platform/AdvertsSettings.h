#pragma once
// How the advertising stand-in behaves, read from the --adverts file:
//   {"interstitial": {"fillRate": 100, "loadSeconds": 1, "expireSeconds": 3600, "showFails": false,
//                     "closeAfterSeconds": 5},
//    "rewarded": {"fillRate": 100, "loadSeconds": 1, "expireSeconds": 3600, "showFails": false,
//                 "videoSeconds": 15},
//    "viewer": "watch"}
// Every key is optional; an unknown key, a wrong type or a value out of range refuses the file.
#include <optional>
#include <string>

namespace platform {

enum class AdvertViewer {
    Watch,   // to the end, then closes
    Skip,    // closes at the first chance
    Manual,  // a click (or a script's press) on the close button
};

struct AdvertUnitSettings {
    int fillRate = 100;              // percent of loads that get an advert
    double loadSeconds = 1.0;        // run time from the request to its answer
    double expireSeconds = 3600.0;   // Unix seconds a loaded advert stays showable
    bool showFails = false;          // every show fails
    double closeAfterSeconds = 5.0;  // interstitials: the countdown before the close button
    double videoSeconds = 15.0;      // rewarded: the video's length, after which the reward counts
};

struct AdvertsSettings {
    static constexpr double kMaxSeconds = 86400.0;

    AdvertUnitSettings interstitial;
    AdvertUnitSettings rewarded;
    std::optional<AdvertViewer> viewer;  // none: manual in a window, watch headless

    AdvertViewer ViewerFor(bool headless) const {
        return viewer.value_or(headless ? AdvertViewer::Watch : AdvertViewer::Manual);
    }

    // False with the reason in `error` (no prefix); `out` is untouched then.
    static bool FromJsonText(const std::string& text, AdvertsSettings& out, std::string& error);
    static bool FromJsonFile(const std::string& path, AdvertsSettings& out, std::string& error);
};

}  // namespace platform
