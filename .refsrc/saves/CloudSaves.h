#pragma once
// The cloud back end: the profile is the play-services saved game "profile_0.ktvr", holding the
// same bytes as the file. One request at a time; every answer arrives frames later.
//
// Two rules keep a player's cloud progress safe:
// - A save refused because a request is in flight is not lost: the latest such profile is saved
//   once more when the request finishes.
// - After the saved game could not be opened, read or parsed, nothing is committed for the rest
//   of the session (until a read succeeds): the profile in memory does not reflect the cloud
//   then, and committing it would replace the player's progress (bytes that do not parse may be
//   a newer game's file from another device). Such bytes are also kept aside on the device.
#include <memory>
#include <string>

#include "platform/IPlayServices.h"
#include "saves/ISaveSystem.h"

namespace Orrindale::Kestova::Saves {

class CloudSaves : public ISaveSystem {
public:
    static constexpr const char* kSavedGameName = "profile_0.ktvr";

    CloudSaves() = default;
    CloudSaves(const CloudSaves&) {}  // a copy starts idle
    CloudSaves& operator=(const CloudSaves&) = delete;

    void SaveProfile(std::shared_ptr<Profile> profile, SaveCallback callback) override;
    void ReadProfile(std::shared_ptr<Profile> profile, ReadCallback callback) override;

    bool Busy() const { return saving || reading; }
    bool CommitsBlocked() const { return blocked_; }
    bool HasQueuedSave() const { return queued_ != nullptr; }

    SaveCallback saveCallback;
    ReadCallback readCallback;
    std::shared_ptr<Profile> profile;
    bool saving = false;
    bool reading = false;

private:
    void Opened(platform::SavedGameStatus status, const platform::SavedGameMetadata& game);
    void Commit(const platform::SavedGameMetadata& game);
    void Read(const platform::SavedGameMetadata& game);
    void ReportSave(bool ok);
    void ReportRead(bool ok, std::int32_t size);
    void SaveQueued();

    std::shared_ptr<Profile> queued_;
    bool blocked_ = false;
    // Answers that arrive after this back end is gone are dropped.
    std::shared_ptr<CloudSaves*> self_ = std::make_shared<CloudSaves*>(this);
};

}  // namespace Orrindale::Kestova::Saves
