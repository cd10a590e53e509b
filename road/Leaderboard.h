#pragma once
// The leaderboard a track's career races post their score to. The values are the ones the track
// files store; there is deliberately no 3. The boards' ids on the play services come from
// services/ (LeaderboardIds::GetId), which maps every other value to the empty id.
#include <cstdint>

namespace Orrindale::Kestova::UI {

enum class Leaderboard : std::int32_t {
    None = 0,
    Track1 = 1,
    Track2 = 2,
    Track4 = 4,
    Track5 = 5,
};

}  // namespace Orrindale::Kestova::UI
