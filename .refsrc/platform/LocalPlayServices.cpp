/*
 * Stores saved games as plain files, a data file with a ".meta.json" beside it and rival copies
 * under ".conflict-N" names, and answers requests through the main-thread queue. Sign-in state and
 * failure settings are read when the queued answer runs, not when the request is made, so a change
 * during the latency still counts. The expected order is activate, authenticate, open, then read
 * or commit with the metadata that the open handed back. A successful commit closes that metadata,
 * so another open must come before the next one. Storing a game or adding a conflicting copy
 * bypasses the queue and the sign-in and writes the same files at once.
 */
#include "platform/LocalPlayServices.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <span>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/FileNames.h"

namespace platform {

namespace {

// One copy of a saved game found during an open. The data path also serves as its identity when
// the winner is told apart from the rest.
struct Version {
    std::filesystem::path data;
    std::int64_t played = 0;
    std::string description;
};

// The suffix is appended to the whole name instead of replacing an extension, so "slot.conflict-1"
// gets "slot.conflict-1.meta.json" and does not share metadata with "slot".
std::filesystem::path MetaPath(const std::filesystem::path& data) {
    std::filesystem::path p = data;
    p += ".meta.json";
    return p;
}

// The detailed error stays here; callers learn only whether the write succeeded.
bool WriteText(const std::filesystem::path& path, const std::string& text) {
    std::string error;
    return engine::AtomicFile::Write(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), error);
}

// The data file alone decides whether a version exists: without a regular file there the result is
// false and `out` is untouched, while missing or malformed metadata still gives true.
bool ReadVersion(const std::filesystem::path& data, Version& out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(data, ec)) return false;
    out.data = data;
    std::string text, error;
    if (engine::AtomicFile::ReadAll(MetaPath(data), text, error, 1u << 20)) {
        // value() supplies the fallback for an absent key but throws when the key holds another
        // type or the document is not an object, so the lookups need the try as much as the parse
        // does.
        try {
            auto meta = nlohmann::json::parse(text);
            out.played = meta.value("playedTimeSeconds", std::int64_t{0});
            out.description = meta.value("description", std::string());
        } catch (const std::exception&) {
            // A version without readable metadata counts as never played.
        }
    }
    return true;
}

// ReadBinaryData hands these out in place of the stored bytes when Corrupt is set; the file on
// disk is not changed.
const std::uint8_t kCorruptBytes[] = {'n', 'o', 't', ' ', 'a', ' ',  'p',  'r',
                                      'o', 'f', 'i', 'l', 'e', 0xFF, 0x00, 0x13};

}  // namespace

LocalPlayServices::LocalPlayServices(std::filesystem::path dataDirectory, MainThreadQueue& queue,
                                     PlayServicesSettings settings)
    : dataDirectory_(std::move(dataDirectory)), queue_(queue), settings_(std::move(settings)) {}

std::filesystem::path LocalPlayServices::SavedGamesDirectory(const std::string& playerId) const {
    // Player ids become one safe directory name (hex of any other byte).
    static constexpr char kHex[] = "0123456789abcdef";
    std::string dir;
    // The byte must be unsigned: a negative char would give a negative index into kHex.
    for (unsigned char c : playerId) {
        bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_';
        if (safe) {
            dir.push_back(static_cast<char>(c));
        } else {
            // "a.b" becomes "a%2eb". A '%' in the id is escaped too, to "%25", so two different
            // ids cannot give the same escaped name.
            dir.push_back('%');
            dir.push_back(kHex[c >> 4]);
            dir.push_back(kHex[c & 15]);
        }
    }
    // A name longer than a file system allows becomes a hash; the directory keeps the full id.
    static constexpr std::size_t kPrefix = 7;  // "player-"
    // The limit is lowered by the prefix length so that the prefix and the bounded name together
    // fit kMaxLength.
    return dataDirectory_ / "play-services" /
           ("player-" + engine::FileNames::Bounded(dir, engine::FileNames::kMaxLength - kPrefix));
}

// Runs before a commit or an install writes anything. A hash cannot be turned back into an id, so
// a hashed directory needs the stored id to show whose it is; a mismatch fails instead of mixing
// two players' saves.
bool LocalPlayServices::PrepareSavedGamesDirectory(const std::string& playerId, std::string& error) const {
    const std::filesystem::path dir = SavedGamesDirectory(playerId);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "cannot create " + dir.string() + ": " + ec.message();
        return false;
    }
    // Drops the seven characters of "player-", since only the part after them came from Bounded.
    // An unhashed name already spells out the id and needs no owner file.
    if (!engine::FileNames::IsHashed(dir.filename().string().substr(7))) return true;
    const std::filesystem::path owner = dir / kOwnerFile;
    std::string stored;
    if (engine::AtomicFile::ReadAll(owner, stored, error, 1u << 20)) {
        if (stored == playerId) return true;
        error = dir.string() + " belongs to another player";
        return false;
    }
    // The comma expression sets the message and yields false, replacing whatever the failed read
    // left in `error`.
    return WriteText(owner, playerId) || (error = "cannot write " + owner.string(), false);
}

void LocalPlayServices::Activate() {
    activated_ = true;
}

void LocalPlayServices::Authenticate(AuthCallback callback) {
    ++requests_;
    queue_.Post(
        [this, callback = std::move(callback)] {
            // Activate() must have run by the time this answer is delivered, though not
            // necessarily before the request. A failed attempt also ends an earlier sign-in,
            // because the result is assigned either way.
            bool ok = activated_ && !settings_.SignInFails && !settings_.PlayerId.empty();
            signedIn_ = ok;
            int generation = ++signInGeneration_;
            // A negative setting disables the timed sign-out. Post() already adds one frame, hence
            // the minus one: with 3, an answer at frame 10 signs out at frame 13, while 0 and 1
            // both mean frame 11.
            if (ok && settings_.SignOutAfterFrames >= 0)
                queue_.Post(
                    [this, generation] {
                        // Lets an outdated timer expire without effect. If a sign-in takes
                        // generation 1, a sign-out makes it 2 and a new sign-in 3, the timer
                        // holding 1 no longer matches and the new session stays.
                        if (generation == signInGeneration_) SignOut();
                    },
                    std::max(0, settings_.SignOutAfterFrames - 1));
            if (callback) callback(ok);
        },
        settings_.LatencyFrames);
}

void LocalPlayServices::SignOut() {
    if (signedIn_) engine::Log::Info("Play services: signed out.");
    signedIn_ = false;
    // Advances even when nobody is signed in, which invalidates timers already queued. An
    // authentication still waiting in the queue is not cancelled by this.
    ++signInGeneration_;
}

// The gate for reads and commits. It compares with the current player id, so metadata opened for
// one player stops working once the settings name another.
bool LocalPlayServices::Owns(const SavedGameMetadata& game) const {
    return signedIn_ && game.IsOpen && game.Owner == settings_.PlayerId;
}

void LocalPlayServices::OpenWithAutomaticConflictResolution(const std::string& name, OpenCallback callback) {
    ++requests_;
    queue_.Post(
        [this, name, callback = std::move(callback)] {
            SavedGameMetadata game;
            game.Name = name;
            if (!signedIn_) {
                callback(SavedGameStatus::NotAuthenticated, game);
                return;
            }
            if (settings_.OpenFails) {
                callback(SavedGameStatus::InternalError, game);
                return;
            }
            std::filesystem::path dir = SavedGamesDirectory(settings_.PlayerId);
            std::vector<Version> versions;
            Version v;
            if (ReadVersion(dir / name, v)) versions.push_back(v);
            std::error_code ec;
            // Probing ends at the first unused number, so conflict copies must be numbered from 1
            // without gaps to be found.
            for (int k = 1; k < 1000; ++k) {
                std::filesystem::path conflict = dir / (name + ".conflict-" + std::to_string(k));
                if (!std::filesystem::exists(conflict, ec)) break;
                if (ReadVersion(conflict, v)) versions.push_back(v);
            }
            const Version* best = nullptr;
            // The stored game is first in the list and the comparison is strict, so it wins a tie.
            // With played times of 100 stored, 250 in conflict-1 and 200 in conflict-2, conflict-1
            // takes over the saved game's name and conflict-2 is deleted.
            for (const Version& x : versions)
                if (best == nullptr || x.played > best->played) best = &x;
            // The winner becomes the saved game; the others are gone.
            if (best != nullptr && best->data != dir / name) {
                std::filesystem::rename(best->data, dir / name, ec);
                std::filesystem::rename(MetaPath(best->data), MetaPath(dir / name), ec);
            }
            for (const Version& x : versions) {
                if (best != nullptr && x.data == best->data) continue;
                // After the renames this path holds the winner, even though the list still has an
                // entry for the version it replaced; removing it would delete the result.
                if (x.data == dir / name) continue;
                std::filesystem::remove(x.data, ec);
                std::filesystem::remove(MetaPath(x.data), ec);
            }
            game.Owner = settings_.PlayerId;
            game.IsOpen = true;
            // A name with no stored version still opens successfully, which is how a new saved
            // game starts; its file appears with the first commit.
            if (best != nullptr) {
                game.PlayedTimeSeconds = best->played;
                game.Description = best->description;
            }
            callback(SavedGameStatus::Success, game);
        },
        settings_.LatencyFrames);
}

void LocalPlayServices::ReadBinaryData(const SavedGameMetadata& game, ReadCallback callback) {
    ++requests_;
    queue_.Post(
        [this, game, callback = std::move(callback)] {
            std::vector<std::uint8_t> bytes;
            if (!Owns(game)) {
                callback(SavedGameStatus::NotAuthenticated, bytes);
                return;
            }
            if (settings_.ReadFails) {
                callback(SavedGameStatus::InternalError, bytes);
                return;
            }
            // Corrupt takes precedence over Empty when both are set.
            if (settings_.Corrupt) {
                bytes.assign(std::begin(kCorruptBytes), std::end(kCorruptBytes));
            } else if (!settings_.Empty) {
                std::string text, error;
                std::filesystem::path path = SavedGamesDirectory(game.Owner) / game.Name;
                std::error_code ec;
                // A game that was opened but never committed has no file and reads as success with
                // no bytes; only a file that exists and cannot be read is an error.
                if (std::filesystem::exists(path, ec)) {
                    if (!engine::AtomicFile::ReadAll(path, text, error)) {
                        callback(SavedGameStatus::InternalError, bytes);
                        return;
                    }
                    bytes.assign(text.begin(), text.end());
                }
            }
            callback(SavedGameStatus::Success, bytes);
        },
        settings_.LatencyFrames);
}

void LocalPlayServices::CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
                                     std::vector<std::uint8_t> bytes, CommitCallback callback) {
    ++requests_;
    queue_.Post(
        [this, game, update, bytes = std::move(bytes), callback = std::move(callback)] {
            // Failures hand back this unchanged copy, still open, so the caller can try the commit
            // again with it.
            SavedGameMetadata result = game;
            if (!Owns(game)) {
                callback(SavedGameStatus::NotAuthenticated, result);
                return;
            }
            if (settings_.CommitFails) {
                callback(SavedGameStatus::InternalError, result);
                return;
            }
            std::filesystem::path dir = SavedGamesDirectory(game.Owner);
            std::string error;
            if (!PrepareSavedGamesDirectory(game.Owner, error)) {
                engine::Log::Warning("Play services: commit failed: " + error);
                callback(SavedGameStatus::InternalError, result);
                return;
            }
            nlohmann::json meta = {{"playedTimeSeconds", update.PlayedTimeSeconds},
                                   {"description", update.Description}};
            // The data goes first, and the short circuit leaves the old metadata alone when that
            // write fails.
            if (!engine::AtomicFile::Write(dir / game.Name, bytes, error) ||
                !WriteText(MetaPath(dir / game.Name), meta.dump(2))) {
                engine::Log::Warning("Play services: commit failed: " + error);
                callback(SavedGameStatus::InternalError, result);
                return;
            }
            result.PlayedTimeSeconds = update.PlayedTimeSeconds;
            result.Description = update.Description;
            result.IsOpen = false;  // a commit closes the saved game
            callback(SavedGameStatus::Success, result);
        },
        settings_.LatencyFrames);
}

bool LocalPlayServices::StoreSavedGame(const std::string& playerId, const std::string& name,
                                       const std::vector<std::uint8_t>& bytes, std::int64_t playedTimeSeconds,
                                       std::string& error) const {
    // An owner mismatch returns here, before any conflict copy has been removed.
    if (!PrepareSavedGamesDirectory(playerId, error)) return false;
    const std::filesystem::path dir = SavedGamesDirectory(playerId);
    std::error_code ec;
    // Waiting copies must go, or the next open could prefer one with a longer played time to the
    // game installed here.
    for (int k = 1; k < 1000; ++k) {
        const std::filesystem::path conflict = dir / (name + ".conflict-" + std::to_string(k));
        if (!std::filesystem::exists(conflict, ec)) break;
        std::filesystem::remove(conflict, ec);
        std::filesystem::remove(MetaPath(conflict), ec);
    }
    const nlohmann::json meta = {{"playedTimeSeconds", playedTimeSeconds}, {"description", "Installed"}};
    if (!engine::AtomicFile::Write(dir / name, bytes, error)) return false;
    if (!WriteText(MetaPath(dir / name), meta.dump(2))) {
        error = "cannot write " + MetaPath(dir / name).string();
        return false;
    }
    return true;
}

void LocalPlayServices::AddConflictingVersion(const std::string& playerId, const std::string& name,
                                              const std::vector<std::uint8_t>& bytes,
                                              std::int64_t playedTimeSeconds) {
    std::filesystem::path dir = SavedGamesDirectory(playerId);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Taking the first free number keeps the sequence free of gaps, as the scans in the open and
    // in StoreSavedGame need.
    int k = 1;
    while (std::filesystem::exists(dir / (name + ".conflict-" + std::to_string(k)), ec)) ++k;
    std::filesystem::path path = dir / (name + ".conflict-" + std::to_string(k));
    std::string error;
    engine::AtomicFile::Write(path, bytes, error);
    nlohmann::json meta = {{"playedTimeSeconds", playedTimeSeconds}, {"description", "another device"}};
    WriteText(MetaPath(path), meta.dump(2));
}

}  // namespace platform
