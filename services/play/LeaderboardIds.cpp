/*
 * Maps a board to its leaderboard id and sends scores to the play services. The enum overload of
 * ReportScore resolves the id and hands over to the string one, which checks the sign-in. The
 * returned bool says only that the report was sent; whether it was accepted arrives through the
 * callback.
 */
#include "services/play/LeaderboardIds.h"

#include "core/BaseBehaviour.h"
#include "engine/core/Log.h"
#include "platform/IPlayServices.h"

namespace Orrindale::Kestova::Services {

std::string LeaderboardIds::GetId(UI::Leaderboard board) {
    switch (board) {
        case UI::Leaderboard::Track1:
            return "leaderboard_track1";
        case UI::Leaderboard::Track2:
            return "leaderboard_track2";
        case UI::Leaderboard::Track4:
            return "leaderboard_track4";
        case UI::Leaderboard::Track5:
            return "leaderboard_track5";
        case UI::Leaderboard::None:
            break;
    }
    return {};
}

bool LeaderboardIds::ReportScore(UI::Leaderboard board, std::int64_t score,
                                 std::function<void(bool)> answered) {
    return ReportScore(GetId(board), score, std::move(answered));
}

bool LeaderboardIds::ReportScore(const std::string& leaderboardId, std::int64_t score,
                                 std::function<void(bool)> answered) {
    platform::IPlayServices* services = platform::IPlayServices::Current();
    // On this path the callback is never called, so a caller must not wait for it after false.
    if (services == nullptr || !services->IsAuthenticated()) return false;
    services->ReportScore(score, leaderboardId, [answered = std::move(answered)](bool success) {
        if (!success && Orrindale::BaseBehaviour::kDevChecks) engine::Log::Info(kFailedMessage);
        if (answered) answered(success);
    });
    return true;
}

}  // namespace Orrindale::Kestova::Services
