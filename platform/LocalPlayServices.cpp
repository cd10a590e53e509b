/*
 * Answers play-services requests from files on disk. Sign-in, saved-game and achievement-list
 * requests do their work inside a callback posted to the main-thread queue, so they see the
 * settings and sign-in state of that later frame; progress and score reports write at once and
 * post only the result. Activate has to come before the queued part of Authenticate runs. A saved
 * game is opened first, and the metadata from that open is the key to reading or committing it.
 * The leaderboard screen and the review dialog share one overlay slot, so only one of them shows
 * at a time.
 */
#include "platform/LocalPlayServices.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <span>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/FileNames.h"

namespace platform {

namespace {

// One copy of a saved game on disk, the main file or a numbered conflict copy. The metadata path
// is derived from data, and played decides which copy wins.
struct Version {
    std::filesystem::path data;
    std::int64_t played = 0;
    std::string description;
};

// Appends to the whole file name instead of replacing an extension: "slot" gives "slot.meta.json"
// and "slot.conflict-1" gives "slot.conflict-1.meta.json", so copies do not share metadata.
std::filesystem::path MetaPath(const std::filesystem::path& data) {
    std::filesystem::path p = data;
    p += ".meta.json";
    return p;
}

// The reason for a failure stays in here and only the bool comes out, so a caller that needs a
// message has to word its own.
bool WriteText(const std::filesystem::path& path, const std::string& text) {
    std::string error;
    return engine::AtomicFile::Write(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), error);
}

// True means that the data file exists, whatever the state of its metadata; the data itself is not
// read. False leaves out untouched.
bool ReadVersion(const std::filesystem::path& data, Version& out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(data, ec)) return false;
    out.data = data;
    std::string text, error;
    if (engine::AtomicFile::ReadAll(MetaPath(data), text, error, 1u << 20)) {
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

// A JSON object file: absent reads as empty; unreadable or not an object fails.
bool ReadObject(const std::filesystem::path& path, nlohmann::json& out, std::string& error) {
    std::error_code ec;
    // Absence is a normal start: the first achievement or score has no file yet, and the store
    // methods add to the empty object and write it.
    if (!std::filesystem::exists(path, ec)) {
        out = nlohmann::json::object();
        return true;
    }
    std::string text;
    if (!engine::AtomicFile::ReadAll(path, text, error, 16u << 20)) return false;
    try {
        out = nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        error = path.string() + ": " + e.what();
        return false;
    }
    // Callers go on to index by string key, and the JSON library throws when that is done on an
    // array or a number.
    if (!out.is_object()) {
        error = path.string() + " is not a JSON object";
        return false;
    }
    return true;
}

std::string FormatScore(std::int64_t score) {
    return fmt::format("{}", score);
}

// Handed out by ReadBinaryData while the Corrupt setting is on, in place of the stored bytes; the
// file itself is not touched.
const std::uint8_t kCorruptBytes[] = {'n', 'o', 't', ' ', 'a', ' ',  'p',  'r',
                                      'o', 'f', 'i', 'l', 'e', 0xFF, 0x00, 0x13};

}  // namespace

// The queue is held by reference and most posted callbacks capture this, so the queue must stay
// alive while this object uses it, and callbacks still waiting must not run after this object is
// gone.
LocalPlayServices::LocalPlayServices(std::filesystem::path dataDirectory, MainThreadQueue& queue,
                                     PlayServicesSettings settings)
    : dataDirectory_(std::move(dataDirectory)), queue_(queue), settings_(std::move(settings)) {}

// Only computes the path and touches no disk. Letters, digits, '-' and '_' stay, and another byte
// becomes '%' with two hex digits: "a.b" gives "player-a%2eb". As '%' itself turns into "%25", two
// different ids cannot give the same escaped text.
std::filesystem::path LocalPlayServices::SavedGamesDirectory(const std::string& playerId) const {
    // Player ids become one safe directory name (hex of any other byte).
    static constexpr char kHex[] = "0123456789abcdef";
    std::string dir;
    // The byte must be unsigned: as a negative char, c >> 4 would index before the start of kHex.
    // Byte 0xC3 gives 12 and 3, so "%c3".
    for (unsigned char c : playerId) {
        bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_';
        if (safe) {
            dir.push_back(static_cast<char>(c));
        } else {
            dir.push_back('%');
            dir.push_back(kHex[c >> 4]);
            dir.push_back(kHex[c & 15]);
        }
    }
    // A name longer than a file system allows becomes a hash; the directory keeps the full id.
    static constexpr std::size_t kPrefix = 7;  // "player-"
    // The limit is lowered by the prefix length so that the whole directory name, "player-"
    // included, has room within kMaxLength.
    return dataDirectory_ / "play-services" /
           ("player-" + engine::FileNames::Bounded(dir, engine::FileNames::kMaxLength - kPrefix));
}

// Has to succeed before anything is written for a player; CommitUpdate, StoreSavedGame and
// StoreProgress stop when it fails.
bool LocalPlayServices::PrepareSavedGamesDirectory(const std::string& playerId, std::string& error) const {
    const std::filesystem::path dir = SavedGamesDirectory(playerId);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "cannot create " + dir.string() + ": " + ec.message();
        return false;
    }
    // substr(7) cuts off "player-", leaving the part that came from Bounded. A name that is not
    // hashed spells out the id itself, so it needs no owner file.
    if (!engine::FileNames::IsHashed(dir.filename().string().substr(7))) return true;
    const std::filesystem::path owner = dir / kOwnerFile;
    std::string stored;
    // Two long ids could share a hash. The stored id must match exactly, or the directory is
    // refused instead of mixing the files of two players.
    if (engine::AtomicFile::ReadAll(owner, stored, error, 1u << 20)) {
        if (stored == playerId) return true;
        error = dir.string() + " belongs to another player";
        return false;
    }
    // On first use there is no owner file yet, so the id is recorded now. The comma expression
    // sets the message and yields false, a form the store methods below use too.
    return WriteText(owner, playerId) || (error = "cannot write " + owner.string(), false);
}

// Sets just the flag that the queued part of Authenticate tests, so a call made after Authenticate
// but before its answer still counts.
void LocalPlayServices::Activate() {
    activated_ = true;
}

// The outcome is settled when the posted callback runs, so a setting changed in between counts. An
// attempt that fails also ends an earlier sign-in, because signedIn_ takes the result either way.
void LocalPlayServices::Authenticate(AuthCallback callback) {
    ++requests_;
    queue_.Post(
        [this, callback = std::move(callback)] {
            bool ok = activated_ && !settings_.SignInFails && !settings_.PlayerId.empty();
            signedIn_ = ok;
            // Sign-in attempts and sign-outs each take a new number. The timed sign-out below
            // remembers the number of its own sign-in and does nothing once that has moved on, so
            // an old timer cannot end a newer session.
            int generation = ++signInGeneration_;
            // A negative setting starts no timer. The delay is one less than the setting but at
            // least 0: 5 posts with 4, while 1 and 0 both post with 0.
            if (ok && settings_.SignOutAfterFrames >= 0)
                queue_.Post(
                    [this, generation] {
                        if (generation == signInGeneration_) SignOut();
                    },
                    std::max(0, settings_.SignOutAfterFrames - 1));
            // Called last, when signedIn_ is already up to date, so the callback can ask
            // IsAuthenticated or PlayerId and get the new state.
            if (callback) callback(ok);
        },
        settings_.LatencyFrames);
}

// Logs only when someone was signed in, but raises the generation in either case, which disarms a
// timed sign-out still in the queue.
void LocalPlayServices::SignOut() {
    if (signedIn_) engine::Log::Info("Play services: signed out.");
    signedIn_ = false;
    ++signInGeneration_;
}

// Guards reads and commits, and is asked when their callback runs, so a sign-out between request
// and answer makes them fail. Metadata that never went through a successful open has IsOpen false
// by default and is refused.
bool LocalPlayServices::Owns(const SavedGameMetadata& game) const {
    return signedIn_ && game.IsOpen && game.Owner == settings_.PlayerId;
}

// Collects the main file and its conflict copies, picks the one played longest and moves it to the
// plain name. With no file at all the open still succeeds, with zero played time and an empty
// description, which is what a new player gets.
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
            // AddConflictingVersion takes the first free number, so copies run from 1 without gaps
            // and the search can end at the first missing one. The highest number looked at is
            // 999.
            for (int k = 1; k < 1000; ++k) {
                std::filesystem::path conflict = dir / (name + ".conflict-" + std::to_string(k));
                if (!std::filesystem::exists(conflict, ec)) break;
                if (ReadVersion(conflict, v)) versions.push_back(v);
            }
            const Version* best = nullptr;
            // The comparison is strict, so a tie goes to the earlier candidate, and the main file
            // is listed first. With main at 100 and conflict-1 at 100 the main file stays; with
            // conflict-1 at 101 the copy wins.
            for (const Version& x : versions)
                if (best == nullptr || x.played > best->played) best = &x;
            // The winner becomes the saved game; the others are gone.
            if (best != nullptr && best->data != dir / name) {
                // A rename onto an existing file replaces it, so a main file that lost needs no
                // removal of its own.
                std::filesystem::rename(best->data, dir / name, ec);
                std::filesystem::rename(MetaPath(best->data), MetaPath(dir / name), ec);
            }
            for (const Version& x : versions) {
                // best->data still holds the path from before the rename, so this finds the winner
                // among the candidates and passes over it.
                if (best != nullptr && x.data == best->data) continue;
                // By now the plain name holds the winner's bytes, even when the old main file
                // lost; removing it here would delete the saved game.
                if (x.data == dir / name) continue;
                std::filesystem::remove(x.data, ec);
                std::filesystem::remove(MetaPath(x.data), ec);
            }
            // Owner and IsOpen are what Owns checks later. They are set only on the successful
            // path, so metadata from a failed open cannot be used to read or commit.
            game.Owner = settings_.PlayerId;
            game.IsOpen = true;
            if (best != nullptr) {
                game.PlayedTimeSeconds = best->played;
                game.Description = best->description;
            }
            callback(SavedGameStatus::Success, game);
        },
        settings_.LatencyFrames);
}

// A game without a file yet reads as Success with no bytes, the same answer the Empty setting
// gives; a file that exists but cannot be read is an InternalError. Corrupt is tested before
// Empty, so with both on the corrupt bytes are returned.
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
            if (settings_.Corrupt) {
                bytes.assign(std::begin(kCorruptBytes), std::end(kCorruptBytes));
            } else if (!settings_.Empty) {
                std::string text, error;
                std::filesystem::path path = SavedGamesDirectory(game.Owner) / game.Name;
                std::error_code ec;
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

// The bytes travel inside the posted callback and are written when it runs, so unlike a progress
// report, a commit whose callback never runs stores nothing.
void LocalPlayServices::CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
                                     std::vector<std::uint8_t> bytes, CommitCallback callback) {
    ++requests_;
    queue_.Post(
        [this, game, update, bytes = std::move(bytes), callback = std::move(callback)] {
            // Starts as a copy of the caller's metadata, so the failure answers below hand it back
            // unchanged, still open if it was open.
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
            // Data goes first, and || stops at the first failure, so the metadata is not rewritten
            // when the data could not be.
            if (!engine::AtomicFile::Write(dir / game.Name, bytes, error) ||
                !WriteText(MetaPath(dir / game.Name), meta.dump(2))) {
                engine::Log::Warning("Play services: commit failed: " + error);
                callback(SavedGameStatus::InternalError, result);
                return;
            }
            // The new values enter the result only after both files are written. Since the
            // returned metadata is closed, another read or commit with it needs a new open.
            result.PlayedTimeSeconds = update.PlayedTimeSeconds;
            result.Description = update.Description;
            result.IsOpen = false;  // a commit closes the saved game
            callback(SavedGameStatus::Success, result);
        },
        settings_.LatencyFrames);
}

// Works at once and for the player id given, with no sign-in, queue or failure setting involved.
bool LocalPlayServices::StoreSavedGame(const std::string& playerId, const std::string& name,
                                       const std::vector<std::uint8_t>& bytes, std::int64_t playedTimeSeconds,
                                       std::string& error) const {
    if (!PrepareSavedGamesDirectory(playerId, error)) return false;
    const std::filesystem::path dir = SavedGamesDirectory(playerId);
    std::error_code ec;
    // Clears the waiting copies, because one with a longer played time would win the next open: an
    // install with 100 seconds would lose to a conflict-1 with 500.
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

// Leaves the main file alone; the copy has no effect until the next open compares played times.
void LocalPlayServices::AddConflictingVersion(const std::string& playerId, const std::string& name,
                                              const std::vector<std::uint8_t>& bytes,
                                              std::int64_t playedTimeSeconds) {
    std::filesystem::path dir = SavedGamesDirectory(playerId);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Takes the lowest free number, because the search in the open stops at the first gap. With 1
    // and 2 present, the new copy is conflict-3.
    int k = 1;
    while (std::filesystem::exists(dir / (name + ".conflict-" + std::to_string(k)), ec)) ++k;
    std::filesystem::path path = dir / (name + ".conflict-" + std::to_string(k));
    std::string error;
    engine::AtomicFile::Write(path, bytes, error);
    nlohmann::json meta = {{"playedTimeSeconds", playedTimeSeconds}, {"description", "another device"}};
    WriteText(MetaPath(path), meta.dump(2));
}

}  // namespace platform

namespace platform {

// One file serves all players, keyed by board id and then by player id, so it lies beside the
// player directories and not inside one.
std::filesystem::path LocalPlayServices::LeaderboardsPath() const {
    return dataDirectory_ / "play-services" / kLeaderboardsFile;
}

// The caller has settled success before the post, so a sign-out or a changed setting during the
// wait does not alter the answer. An empty callback is accepted.
void LocalPlayServices::Answer(ReportCallback callback, bool success) {
    queue_.Post(
        [callback = std::move(callback), success] {
            if (callback) callback(success);
        },
        settings_.LatencyFrames);
}

// Walks the catalogue, not the file, so there is one record per catalogue entry, in catalogue
// order, and stored ids the catalogue lacks are left out. An empty player id or an unreadable file
// reads as no progress.
std::vector<AchievementRecord> LocalPlayServices::StoredAchievements(const std::string& playerId) const {
    nlohmann::json stored;
    std::string error;
    if (playerId.empty() || !ReadObject(SavedGamesDirectory(playerId) / kAchievementsFile, stored, error))
        stored = nlohmann::json::object();
    std::vector<AchievementRecord> records;
    for (const PlayServicesCatalogue::Achievement& a : catalogue_.Achievements) {
        AchievementRecord r{a.Id, a.Name, 0.0, false};
        auto it = stored.find(a.Id);
        if (it != stored.end() && it->is_object()) {
            r.PercentCompleted = it->value("percentCompleted", 0.0);
            r.Completed = it->value("completed", false);
        }
        records.push_back(std::move(r));
    }
    return records;
}

// The first check that fails names the reason in error, and nothing is written before they have
// all passed.
bool LocalPlayServices::StoreProgress(const std::string& id, double progress, std::string& error) {
    if (!signedIn_) return (error = "NotAuthenticated", false);
    if (!settings_.ReportFails.empty()) return (error = settings_.ReportFails, false);
    if (catalogue_.FindAchievement(id) == nullptr) return (error = "no achievement \"" + id + "\"", false);
    // Infinity is refused here instead of being clamped to 0 or 100. NaN would pass through
    // std::clamp unchanged, since its comparisons are false.
    if (!std::isfinite(progress)) return (error = "progress is not a number", false);
    if (!PrepareSavedGamesDirectory(settings_.PlayerId, error)) return false;
    const std::filesystem::path path = SavedGamesDirectory(settings_.PlayerId) / kAchievementsFile;
    nlohmann::json stored;
    // An unreadable file stays as it is rather than be replaced by this one report.
    if (!ReadObject(path, stored, error)) return false;
    // Indexing adds a null for a new id, and the next line makes that an object, without which
    // value() would throw. The file's other achievements are kept and written back with it.
    nlohmann::json& entry = stored[id];
    if (!entry.is_object()) entry = nlohmann::json::object();
    const double before = entry.value("percentCompleted", 0.0);
    // Keeps the larger of the old and the clamped new percent. With 40 stored, a report of 25
    // leaves 40, 60 gives 60, and 250 is cut to 100 and completes the achievement.
    const double percent = std::max(before, std::clamp(progress, 0.0, 100.0));
    const bool completed = entry.value("completed", false) || percent >= 100.0;
    // Must come before entry is updated: it compares the stored state with the new one, so the
    // unlock is logged at the change and not on later reports.
    if (completed && !entry.value("completed", false))
        engine::Log::Info("Play services: achievement \"" + id + "\" unlocked.");
    entry["percentCompleted"] = percent;
    entry["completed"] = completed;
    return WriteText(path, stored.dump(2)) || (error = "cannot write " + path.string(), false);
}

// Gives 0 for an unreadable file, an unknown board, a player without a score or a value that is
// not an integer, so 0 does not prove that a score was stored.
std::int64_t LocalPlayServices::BestScore(const std::string& playerId,
                                          const std::string& leaderboardId) const {
    nlohmann::json stored;
    std::string error;
    if (!ReadObject(LeaderboardsPath(), stored, error)) return 0;
    auto board = stored.find(leaderboardId);
    if (board == stored.end() || !board->is_object()) return 0;
    auto score = board->find(playerId);
    return score != board->end() && score->is_number_integer() ? score->get<std::int64_t>() : 0;
}

bool LocalPlayServices::StoreScore(const std::string& board, std::int64_t score, std::string& error) {
    if (!signedIn_) return (error = "NotAuthenticated", false);
    if (!settings_.ScoreFails.empty()) return (error = settings_.ScoreFails, false);
    if (board.empty()) return (error = "no leaderboard id", false);
    if (catalogue_.FindBoard(board) == nullptr) return (error = "no leaderboard \"" + board + "\"", false);
    std::error_code ec;
    // A score may be the first thing stored, before a player directory has created
    // "play-services", and the write needs that directory.
    std::filesystem::create_directories(LeaderboardsPath().parent_path(), ec);
    nlohmann::json stored;
    if (!ReadObject(LeaderboardsPath(), stored, error)) return false;
    nlohmann::json& scores = stored[board];
    if (!scores.is_object()) scores = nlohmann::json::object();
    auto it = scores.find(settings_.PlayerId);
    // A score that is no better counts as success without a write. With 500 stored, 300 and 500
    // return true and leave the file alone, while 501 replaces it. A first score is stored
    // whatever its value, even below zero.
    if (it != scores.end() && it->is_number_integer() && it->get<std::int64_t>() >= score) return true;
    scores[settings_.PlayerId] = score;
    return WriteText(LeaderboardsPath(), stored.dump(2)) ||
           (error = "cannot write " + LeaderboardsPath().string(), false);
}

// An unknown board gives an empty list. Signed out, or with an unreadable score file, the rivals
// stand alone.
std::vector<LocalPlayServices::Entry> LocalPlayServices::Standings(const std::string& leaderboardId) const {
    std::vector<Entry> entries;
    const PlayServicesCatalogue::Board* board = catalogue_.FindBoard(leaderboardId);
    if (board == nullptr) return entries;
    // Rivals go in ahead of the player, and the stable sort keeps that order among equals, so a
    // rival on 300 ranks above a player on 300.
    for (const PlayServicesCatalogue::Rival& r : board->Rivals) entries.push_back({r.Name, r.Score, false});
    if (signedIn_) {
        nlohmann::json stored;
        std::string error;
        if (ReadObject(LeaderboardsPath(), stored, error)) {
            auto scores = stored.find(leaderboardId);
            if (scores != stored.end() && scores->is_object()) {
                auto mine = scores->find(settings_.PlayerId);
                if (mine != scores->end() && mine->is_number_integer())
                    entries.push_back({settings_.PlayerId, mine->get<std::int64_t>(), true});
            }
        }
    }
    // Best first; on a tie the score that stood there first.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.Score > b.Score; });
    return entries;
}

// The file is read when the callback runs, so a report made between the request and the answer is
// included. On failure the list is empty and the error says why.
void LocalPlayServices::LoadAchievements(AchievementsCallback callback) {
    ++requests_;
    queue_.Post(
        [this, callback = std::move(callback)] {
            if (!callback) return;
            if (!signedIn_) return callback("NotAuthenticated", {});
            if (!settings_.AchievementsLoadFails.empty())
                return callback(settings_.AchievementsLoadFails, {});
            callback("", StoredAchievements(settings_.PlayerId));
        },
        settings_.LatencyFrames);
}

// The reason for a refusal goes to the log at once; the callback later learns only true or false.
void LocalPlayServices::ReportProgress(const std::string& achievementId, double progress,
                                       ReportCallback callback) {
    ++requests_;
    std::string error;
    const bool ok = StoreProgress(achievementId, progress, error);
    if (!ok) engine::Log::Warning("Play services: progress on \"" + achievementId + "\" refused: " + error);
    Answer(std::move(callback), ok);
}

// A score below the player's best still answers true, because StoreScore treats it as handled;
// false is for a refused or failed store.
void LocalPlayServices::ReportScore(std::int64_t score, const std::string& leaderboardId,
                                    ReportCallback callback) {
    ++requests_;
    std::string error;
    const bool ok = StoreScore(leaderboardId, score, error);
    if (!ok)
        engine::Log::Warning("Play services: score " + FormatScore(score) + " on \"" + leaderboardId +
                             "\" refused: " + error);
    Answer(std::move(callback), ok);
}

// overlay_ stays set after its overlay has closed, so the pointer alone does not mean that
// something is on the screen.
PlayServicesOverlay* LocalPlayServices::Showing() const {
    return overlay_ && overlay_->IsOpen() ? overlay_.get() : nullptr;
}

// Builds its text once from the current files and catalogue. Signed out, it still opens, with a
// sign-in hint and the rivals' scores.
void LocalPlayServices::ShowLeaderboardUI() {
    ++requests_;
    // Going on would replace overlay_ and let go of the one on the screen, so the request is
    // dropped, also while the review dialog is up.
    if (Showing() != nullptr) return;
    PlayServicesOverlay::Column achievements{"Achievements", {}};
    if (signedIn_) {
        const std::vector<AchievementRecord> records = StoredAchievements(settings_.PlayerId);
        const auto done = std::count_if(records.begin(), records.end(),
                                        [](const AchievementRecord& r) { return r.Completed; });
        achievements.Heading =
            fmt::format("Achievements of {}: {} of {}", settings_.PlayerId, done, records.size());
        for (const AchievementRecord& r : records) {
            const PlayServicesCatalogue::Achievement* a = catalogue_.FindAchievement(r.Id);
            std::string line = (r.Completed ? "[x] " : "[ ] ") + (r.Name.empty() ? r.Id : r.Name);
            if (a != nullptr && !a->Description.empty()) line += " - " + a->Description;
            achievements.Lines.push_back(std::move(line));
        }
    } else {
        achievements.Lines.push_back("Sign in to keep achievements and post scores.");
    }
    PlayServicesOverlay::Column boards{"Leaderboards", {}};
    for (const PlayServicesCatalogue::Board& b : catalogue_.Leaderboards) {
        boards.Lines.push_back(b.Name.empty() ? b.Id : b.Name);
        std::string line = "  ";
        const std::vector<Entry> standings = Standings(b.Id);
        if (standings.empty()) line += "no scores yet";
        // Up to three leaders share one line, such as "  1. A 300   2. B 200". A player ranked
        // lower is added by the next loop, where index 4 prints as "   5. you 40".
        for (std::size_t i = 0; i < standings.size() && i < 3; ++i)
            line += fmt::format("{}{}. {}{} {}", i == 0 ? "" : "   ", i + 1, standings[i].Name,
                                standings[i].IsPlayer ? " (you)" : "", FormatScore(standings[i].Score));
        // The player's own place when it is not among the first three.
        for (std::size_t i = 3; i < standings.size(); ++i)
            if (standings[i].IsPlayer)
                line += fmt::format("   {}. you {}", i + 1, FormatScore(standings[i].Score));
        boards.Lines.push_back(std::move(line));
    }
    overlay_ = std::make_shared<PlayServicesOverlay>(
        kOverlayName, "Leaderboards and achievements",
        std::vector<PlayServicesOverlay::Column>{std::move(achievements), std::move(boards)},
        std::vector<PlayServicesOverlay::Choice>{{"Close", "Close"}});
    if (!overlay_->Open())
        engine::Log::Warning("Play services: the leaderboards cannot take the screen now.");
}

// Tickets count up from 1 as answers go out. A failed request carries the default ticket 0, which
// LaunchReviewFlow rejects, and a request without a callback uses no number.
void LocalPlayServices::RequestReviewFlow(ReviewRequestCallback callback) {
    ++requests_;
    queue_.Post(
        [this, callback = std::move(callback)] {
            if (!callback) return;
            if (!settings_.ReviewRequestFails.empty()) return callback(settings_.ReviewRequestFails, {});
            callback("", ReviewInfo{++reviewTickets_});
        },
        settings_.LatencyFrames);
}

// Refusals are settled at once and only their answer is posted. When the dialog opens, the answer
// waits until it closes.
void LocalPlayServices::LaunchReviewFlow(const ReviewInfo& info, ReviewLaunchCallback callback) {
    ++requests_;
    // Posting keeps the callback from running inside this call or inside the dialog's own closing
    // handler. The lambda is copied into Closed and outlives this method, so it must not capture
    // locals by reference.
    auto answer = [this](ReviewLaunchCallback cb, std::string error) {
        queue_.Post(
            [cb = std::move(cb), error = std::move(error)] {
                if (cb) cb(error);
            },
            settings_.LatencyFrames);
    };
    if (!settings_.ReviewLaunchFails.empty()) return answer(std::move(callback), settings_.ReviewLaunchFails);
    // Only numbers already handed out pass: after two requests 1 and 2 are accepted, while 0 and 3
    // are not.
    if (info.Ticket <= 0 || info.Ticket > reviewTickets_)
        return answer(std::move(callback), "InvalidRequest");
    // With another overlay up, the flow ends without a dialog and without an error, and
    // reviewsShown_ does not change.
    if (Showing() != nullptr) return answer(std::move(callback), "");
    overlay_ = std::make_shared<PlayServicesOverlay>(
        kReviewDialogName, "Enjoying Kestova?",
        std::vector<PlayServicesOverlay::Column>{{"", {"Tap a button to rate the game in the store."}}},
        std::vector<PlayServicesOverlay::Choice>{{"Rate", "Rate 5 stars"}, {"NotNow", "Not now"}});
    // The flow answers when the dialog has gone, whatever was chosen; the game never learns what.
    overlay_->Closed = [answer, callback](const std::string& choice) {
        engine::Log::Info("Play services: review dialog closed" +
                          (choice.empty() ? std::string() : " (" + choice + ")") + ".");
        // The handler holds its own copy of callback, because the branch below still needs the
        // original when the overlay does not open.
        answer(callback, "");
    };
    // Only a dialog that really opened is counted, and its answer is left to Closed; otherwise the
    // answer is posted right here, so the caller is not left waiting.
    if (overlay_->Open())
        ++reviewsShown_;
    else
        // As on a device, the flow may finish without showing anything (no screen to take now).
        answer(std::move(callback), "");
}

}  // namespace platform
