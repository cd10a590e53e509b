#pragma once
// The play-services stand-in: a player id from the settings (or none), cloud saved games as files
// in "<data>/play-services/<player>/", the game's achievements and leaderboards from a catalogue
// (PlayServicesCatalogue), the player's achievements in "<player>/achievements.json" and the best
// score per board and player in "<data>/play-services/leaderboards.json". Every answer is posted
// to the main-thread queue LatencyFrames frames later; the settings can make each step fail.
//
// Achievement progress and scores are stored when they are reported, not when the answer comes,
// so a report made while the game quits is kept. Ids the catalogue lacks, an empty board id and
// reports while signed out fail and store nothing. The leaderboard screen and the review dialog
// are PlayServicesOverlays ("PlayServices", "ReviewDialog").
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/IPlayServices.h"
#include "platform/MainThreadQueue.h"
#include "platform/PlayServicesCatalogue.h"
#include "platform/PlayServicesOverlay.h"
#include "platform/PlayServicesSettings.h"

namespace platform {

class LocalPlayServices : public IPlayServices {
public:
    LocalPlayServices(std::filesystem::path dataDirectory, MainThreadQueue& queue,
                      PlayServicesSettings settings = {});

    void Activate() override;
    void Authenticate(AuthCallback callback) override;
    bool IsAuthenticated() const override { return signedIn_; }
    std::string PlayerId() const override { return signedIn_ ? settings_.PlayerId : std::string(); }
    void OpenWithAutomaticConflictResolution(const std::string& name, OpenCallback callback) override;
    void ReadBinaryData(const SavedGameMetadata& game, ReadCallback callback) override;
    void CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
                      std::vector<std::uint8_t> bytes, CommitCallback callback) override;
    void LoadAchievements(AchievementsCallback callback) override;
    void ReportProgress(const std::string& achievementId, double progress, ReportCallback callback) override;
    void ReportScore(std::int64_t score, const std::string& leaderboardId, ReportCallback callback) override;
    void ShowLeaderboardUI() override;
    void RequestReviewFlow(ReviewRequestCallback callback) override;
    void LaunchReviewFlow(const ReviewInfo& info, ReviewLaunchCallback callback) override;

    static constexpr const char* kAchievementsFile = "achievements.json";
    static constexpr const char* kLeaderboardsFile = "leaderboards.json";
    static constexpr const char* kOverlayName = "PlayServices";
    static constexpr const char* kReviewDialogName = "ReviewDialog";

    PlayServicesSettings& Settings() { return settings_; }
    void SetCatalogue(PlayServicesCatalogue catalogue) { catalogue_ = std::move(catalogue); }
    const PlayServicesCatalogue& Catalogue() const { return catalogue_; }
    // What the files hold now: a player's achievements (every one of the catalogue) and a board's
    // best scores, the player's among the rivals', best first.
    std::vector<AchievementRecord> StoredAchievements(const std::string& playerId) const;
    struct Entry {
        std::string Name;
        std::int64_t Score = 0;
        bool IsPlayer = false;
    };
    std::vector<Entry> Standings(const std::string& leaderboardId) const;
    std::int64_t BestScore(const std::string& playerId, const std::string& leaderboardId) const;
    // The overlay on the screen (the leaderboards or the review dialog), or null.
    PlayServicesOverlay* Showing() const;
    int ReviewsShown() const { return reviewsShown_; }
    // The player signs out now (as from the system menu).
    void SignOut();
    // Another device's copy of a saved game, to be resolved at the next open.
    void AddConflictingVersion(const std::string& playerId, const std::string& name,
                               const std::vector<std::uint8_t>& bytes, std::int64_t playedTimeSeconds);
    // Puts a saved game in place as a commit from another device would have left it, the copies
    // waiting for conflict resolution removed (the profile tool's install). False with `error`.
    bool StoreSavedGame(const std::string& playerId, const std::string& name,
                        const std::vector<std::uint8_t>& bytes, std::int64_t playedTimeSeconds,
                        std::string& error) const;
    // "<data>/play-services/player-<id>", the id escaped to one safe name; an id too long for a
    // file name is hashed and kept in the directory's "owner-id".
    std::filesystem::path SavedGamesDirectory(const std::string& playerId) const;
    static constexpr const char* kOwnerFile = "owner-id";
    int Requests() const { return requests_; }

private:
    bool Owns(const SavedGameMetadata& game) const;
    // Creates the player's directory; for a hashed name, stores or checks the owner's id.
    bool PrepareSavedGamesDirectory(const std::string& playerId, std::string& error) const;
    std::filesystem::path LeaderboardsPath() const;
    bool StoreProgress(const std::string& id, double progress, std::string& error);
    bool StoreScore(const std::string& board, std::int64_t score, std::string& error);
    void Answer(ReportCallback callback, bool success);

    std::filesystem::path dataDirectory_;
    MainThreadQueue& queue_;
    PlayServicesSettings settings_;
    bool activated_ = false;
    bool signedIn_ = false;
    int signInGeneration_ = 0;
    int requests_ = 0;
    PlayServicesCatalogue catalogue_;
    int reviewTickets_ = 0;
    int reviewsShown_ = 0;
    // Kept until the next one opens (or the stand-in goes): an overlay is never deleted from
    // inside its own button's callback.
    std::shared_ptr<PlayServicesOverlay> overlay_;
};

}  // namespace platform
