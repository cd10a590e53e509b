#pragma once
// The play-services layer the game talks to: sign-in and the player's id, cloud saved games
// (open by name with automatic conflict resolution, read, commit with metadata), achievements,
// leaderboards and the in-app review flow. Every answer arrives later, on the main thread.
// Errors are the service's error names ("NetworkError", "NotAuthenticated" ...); empty is none.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class SavedGameStatus { Success, NotAuthenticated, InternalError };

struct SavedGameMetadata {
    std::string Name;
    std::string Owner;  // player id the game was opened for
    std::int64_t PlayedTimeSeconds = 0;
    std::string Description;
    bool IsOpen = false;
};

struct SavedGameMetadataUpdate {
    std::int64_t PlayedTimeSeconds = 0;
    std::string Description;
};

// One achievement of the player as the service holds it.
struct AchievementRecord {
    std::string Id;
    std::string Name;
    double PercentCompleted = 0.0;
    bool Completed = false;

    friend bool operator==(const AchievementRecord&, const AchievementRecord&) = default;
};

// A prepared review flow, ready to launch once.
struct ReviewInfo {
    int Ticket = 0;
};

class IPlayServices {
public:
    using AuthCallback = std::function<void(bool success)>;
    using OpenCallback = std::function<void(SavedGameStatus, const SavedGameMetadata&)>;
    using ReadCallback = std::function<void(SavedGameStatus, const std::vector<std::uint8_t>&)>;
    using CommitCallback = std::function<void(SavedGameStatus, const SavedGameMetadata&)>;

    virtual ~IPlayServices() = default;
    virtual void Activate() = 0;
    virtual void Authenticate(AuthCallback callback) = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual std::string PlayerId() const = 0;
    // Of conflicting versions the one with the longest played time wins.
    virtual void OpenWithAutomaticConflictResolution(const std::string& name, OpenCallback callback) = 0;
    virtual void ReadBinaryData(const SavedGameMetadata& game, ReadCallback callback) = 0;
    virtual void CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
                              std::vector<std::uint8_t> bytes, CommitCallback callback) = 0;

    using AchievementsCallback =
        std::function<void(const std::string& error, const std::vector<AchievementRecord>& achievements)>;
    using ReportCallback = std::function<void(bool success)>;
    using ReviewRequestCallback = std::function<void(const std::string& error, const ReviewInfo& info)>;
    using ReviewLaunchCallback = std::function<void(const std::string& error)>;

    // The signed-in player's achievements, every one of the game's with its progress.
    virtual void LoadAchievements(AchievementsCallback callback) = 0;
    // Progress 0 to 100 towards an achievement; 100 completes it. Progress never goes back.
    virtual void ReportProgress(const std::string& achievementId, double progress,
                                ReportCallback callback) = 0;
    // A score on a leaderboard; the board keeps the player's best.
    virtual void ReportScore(std::int64_t score, const std::string& leaderboardId,
                             ReportCallback callback) = 0;
    // The service's own screen of the leaderboards and achievements.
    virtual void ShowLeaderboardUI() = 0;
    // Prepares a review flow (the request may fail; then there is no ticket).
    virtual void RequestReviewFlow(ReviewRequestCallback callback) = 0;
    // Shows the review dialog of a prepared flow; answers when it has gone.
    virtual void LaunchReviewFlow(const ReviewInfo& info, ReviewLaunchCallback callback) = 0;

    // The current engine's (a service on it): a new engine has none, and the one set goes with its
    // engine. SetCurrent(nullptr) withdraws it.
    static IPlayServices* Current();
    static void SetCurrent(IPlayServices* services);
};

}  // namespace platform
