/*
 * Carries a save or a read through a chain of asynchronous answers: open the saved game, then
 * commit or read its bytes, then report. The saving and reading flags tell Opened which branch to
 * take, and the profile is held until the report. Both report methods free the slot, call back and
 * start a waiting save.
 */
#include "saves/CloudSaves.h"

#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "saves/SaveFile.h"

namespace Orrindale::Kestova::Saves {

namespace {

// "Saved game at " and the local date and time in the invariant general format.
std::string Description() {
    const auto now = static_cast<std::time_t>(engine::WallClock::Now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &local);
    return std::string("Saved game at ") + text;
}

// Wraps an answer handler so that it holds only a weak reference. Once the owner's self_ is gone
// the lock fails and the handler does nothing, so a late answer never touches a destroyed object.
template <class F>
auto Guarded(const std::shared_ptr<CloudSaves*>& self, F f) {
    return [weak = std::weak_ptr<CloudSaves*>(self), f](auto&&... args) {
        if (auto alive = weak.lock()) f(**alive, args...);
    };
}

}  // namespace

void CloudSaves::SaveProfile(std::shared_ptr<Profile> p, SaveCallback callback) {
    if (Busy()) {
        // Only one profile waits, and a newer one replaces it. Its caller hears false at once and
        // is not told how the later save went.
        queued_ = std::move(p);
        if (callback) callback(false);
        return;
    }
    if (blocked_) {
        engine::Log::Warning("Cloud save skipped: the cloud profile could not be read in this session.");
        if (callback) callback(false);
        return;
    }
    platform::IPlayServices* services = platform::IPlayServices::Current();
    if (services == nullptr) {
        if (callback) callback(false);
        return;
    }
    saving = true;
    // Shared ownership keeps the profile alive until the answer, even if the caller lets go of it.
    profile = std::move(p);
    saveCallback = std::move(callback);
    services->OpenWithAutomaticConflictResolution(
        kSavedGameName, Guarded(self_, [](CloudSaves& c, platform::SavedGameStatus s,
                                          const platform::SavedGameMetadata& g) { c.Opened(s, g); }));
}

void CloudSaves::ReadProfile(std::shared_ptr<Profile> p, ReadCallback callback) {
    // A refused read is not queued, unlike a save, and leaves blocked_ as it was.
    if (Busy()) {
        if (callback) callback(false, 0);
        return;
    }
    platform::IPlayServices* services = platform::IPlayServices::Current();
    if (services == nullptr) {
        blocked_ = true;
        if (callback) callback(false, 0);
        return;
    }
    reading = true;
    profile = std::move(p);
    readCallback = std::move(callback);
    services->OpenWithAutomaticConflictResolution(
        kSavedGameName, Guarded(self_, [](CloudSaves& c, platform::SavedGameStatus s,
                                          const platform::SavedGameMetadata& g) { c.Opened(s, g); }));
}

void CloudSaves::Opened(platform::SavedGameStatus status, const platform::SavedGameMetadata& game) {
    if (status != platform::SavedGameStatus::Success) {
        // Only a failed read blocks later commits; a failed save leaves blocked_ alone and may be
        // tried again.
        if (reading) {
            blocked_ = true;
            ReportRead(false, 0);
        } else {
            ReportSave(false);
        }
        return;
    }
    if (saving)
        Commit(game);
    else
        Read(game);
}

void CloudSaves::Commit(const platform::SavedGameMetadata& game) {
    // The profile is turned into bytes here, after the open has answered, so changes made to it
    // since SaveProfile was called are included.
    std::vector<std::uint8_t> bytes = General::SaveFile::ToBytes(*profile);
    platform::IPlayServices* services = platform::IPlayServices::Current();
    // An empty result is never committed, as it would replace the cloud copy with nothing.
    if (bytes.empty() || services == nullptr) {
        ReportSave(false);
        return;
    }
    platform::SavedGameMetadataUpdate update;
    update.PlayedTimeSeconds = static_cast<std::int64_t>(profile->TimePlayed);
    update.Description = Description();
    services->CommitUpdate(
        game, update, std::move(bytes),
        Guarded(self_, [](CloudSaves& c, platform::SavedGameStatus s, const platform::SavedGameMetadata&) {
            c.ReportSave(s == platform::SavedGameStatus::Success);
        }));
}

void CloudSaves::Read(const platform::SavedGameMetadata& game) {
    platform::IPlayServices* services = platform::IPlayServices::Current();
    if (services == nullptr) {
        blocked_ = true;
        ReportRead(false, 0);
        return;
    }
    services->ReadBinaryData(game, Guarded(self_, [](CloudSaves& c, platform::SavedGameStatus s,
                                                     const std::vector<std::uint8_t>& bytes) {
                                 if (s != platform::SavedGameStatus::Success) {
                                     c.blocked_ = true;
                                     c.ReportRead(false, 0);
                                     return;
                                 }
                                 // An empty saved game holds no progress to lose, so commits are
                                 // allowed. The read counts as a success of size 0 and the profile
                                 // is left untouched.
                                 if (bytes.empty()) {
                                     c.blocked_ = false;
                                     c.ReportRead(true, 0);
                                     return;
                                 }
                                 // Bytes that do not parse may be a newer version of the game's file,
                                 // written on another device: they stay in the cloud, and a copy is
                                 // kept on this device.
                                 bool ok = General::SaveFile::ReadFromBytes(bytes, *c.profile);
                                 if (!ok) General::SaveFile::KeepAside(*c.profile, kSavedGameName, bytes);
                                 c.blocked_ = !ok;
                                 c.ReportRead(ok, static_cast<std::int32_t>(bytes.size()));
                             }));
}

// The callback is moved out and the state cleared before it runs, so it may start a new request
// itself. SaveQueued comes last and finds Busy true in that case.
void CloudSaves::ReportSave(bool ok) {
    SaveCallback callback = std::move(saveCallback);
    saveCallback = nullptr;
    saving = false;
    profile.reset();
    if (callback) callback(ok);
    SaveQueued();
}

void CloudSaves::ReportRead(bool ok, std::int32_t size) {
    ReadCallback callback = std::move(readCallback);
    readCallback = nullptr;
    reading = false;
    profile.reset();
    if (callback) callback(ok, size);
    SaveQueued();
}

void CloudSaves::SaveQueued() {
    // When a callback has already started another request, the queued profile stays and is tried
    // again at that request's report.
    if (queued_ == nullptr || Busy()) return;
    std::shared_ptr<Profile> next = std::move(queued_);
    queued_.reset();
    // The queue is emptied before this check, so a save waiting behind a failed read is dropped,
    // not kept for later.
    if (blocked_) return;
    SaveProfile(std::move(next), nullptr);
}

}  // namespace Orrindale::Kestova::Saves
