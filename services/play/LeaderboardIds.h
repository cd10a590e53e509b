#pragma once
// The play-services ids of the track leaderboards (UI::Leaderboard, which each track names), and
// the post of a career race's score to one.
#include <cstdint>
#include <functional>
#include <string>

#include "road/Leaderboard.h"

namespace Orrindale::Kestova::Services {

class LeaderboardIds {
public:
    static constexpr const char* kFailedMessage = "!!! Score failed to be saved in leaderboard.";

    // The board's id for the four track values; the empty id for every other value.
    static std::string GetId(UI::Leaderboard board);

    // Posts `score` to the board when the player is signed in (a track without a board posts to
    // the empty id, which the service refuses). `answered` hears whether the service kept it; it is
    // not called when nothing was posted. A refusal is logged in development builds only. True
    // when a post went out.
    static bool ReportScore(UI::Leaderboard board, std::int64_t score,
                            std::function<void(bool posted)> answered = {});
    // The same by the board's id.
    static bool ReportScore(const std::string& leaderboardId, std::int64_t score,
                            std::function<void(bool posted)> answered = {});
};

}  // namespace Orrindale::Kestova::Services
