#pragma once
// The play-services stand-in: a player id from the settings (or none), and cloud saved games as
// files in "<data>/play-services/<player>/". Every answer is posted to the main-thread queue
// LatencyFrames frames later; the settings can make each step fail.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/IPlayServices.h"
#include "platform/MainThreadQueue.h"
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

    PlayServicesSettings& Settings() { return settings_; }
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

    std::filesystem::path dataDirectory_;
    MainThreadQueue& queue_;
    PlayServicesSettings settings_;
    bool activated_ = false;
    bool signedIn_ = false;
    int signInGeneration_ = 0;
    int requests_ = 0;
};

}  // namespace platform
