/*
 * Keeps a profile on disk and reads it back. Operations that look for a profile's files first
 * bring over those from the legacy directory, then check that the directory belongs to the same
 * owner, and only then touch the files. Saving builds the bytes in memory, writes them to a
 * temporary file and replaces the real one; loading prefers the real file, falls back to the
 * temporary one and keeps a copy of bytes it cannot parse. Read chooses the parser by the header's
 * version. Failures are turned into return values, mostly with a log entry.
 */
#include "saves/SaveFile.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/FileNames.h"
#include "platform/ICrashReporter.h"
#include "platform/StackTrace.h"
#include "saves/ByteReader.h"
#include "saves/ByteWriter.h"
#include "saves/SaveClock.h"
#include "saves/SaveFileReader.h"
#include "saves/SaveFileV8.h"

namespace Orrindale::Kestova::Saves::General {

namespace {

void LogAndReport(const std::string& message, const std::string& stackTrace) {
    engine::Log::Error(message + "\n" + stackTrace);
    platform::ICrashReporter::Report(message, stackTrace);
}

// A SaveFileException brings its own stack trace along. Other exceptions have none, so the trace
// is captured here and shows where the error was caught.
void LogAndReport(const std::exception& e) {
    if (const auto* s = dynamic_cast<const SaveFileException*>(&e)) {
        LogAndReport(s->what(), s->StackTrace());
        return;
    }
    LogAndReport(e.what(), platform::StackTrace::Capture(1));
}

// With the error_code overload a path that cannot be queried counts as no file instead of
// throwing.
bool IsFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// A view, not a copy: the string must outlive the span and stay unchanged.
std::span<const std::uint8_t> AsBytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

bool IsDirectory(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

// Unlike IsFile and IsDirectory this does not follow links, so a link to nowhere also counts as
// taken and nothing gets written over it.
bool Occupied(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// The files the save paths write for a profile: the file, its temporary copy and copies kept
// aside (of the device's file or of the cloud's).
bool IsProfileFile(const std::string& name) {
    return name == SaveFile::kFileName || name == std::string(SaveFile::kFileName) + ".tmp" ||
           name.starts_with(std::string(SaveFile::kFileName) + ".bad-") ||
           name.starts_with("profile_0.ktvr.bad-");
}

// Earlier versions kept an owner's files straight in the data directory. They are moved (never
// copied over anything, never deleted) into the profile's directory the first time the profile
// is looked for, unless that directory has a profile already. Only the profile's own files move:
// whatever else shares the old directory stays.
void MoveFromLegacyDirectory(const Profile& profile) {
    const std::filesystem::path& legacy = profile.LegacyDirectory;
    const std::filesystem::path& dir = profile.PersistDirectory;
    if (legacy.empty() || dir.empty() || legacy == dir || !IsDirectory(legacy)) return;
    // A temporary file alone counts as a profile too, because ReadFromDisk can load from it.
    if (Occupied(dir / SaveFile::kFileName) || Occupied(dir / (std::string(SaveFile::kFileName) + ".tmp")))
        return;
    // The names are collected before anything moves, since it is unspecified whether a running
    // directory iteration sees changes made to the directory.
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(legacy, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        if (IsProfileFile(it->path().filename().string()) && it->is_regular_file(ec))
            files.push_back(it->path());
    if (files.empty()) return;
    if (Occupied(dir) && !IsDirectory(dir)) return;  // CreateProfileDirectory reports it
    std::filesystem::create_directories(dir, ec);
    if (ec) return;
    int moved = 0;
    for (const std::filesystem::path& from : files) {
        const std::filesystem::path to = dir / from.filename();
        // A name already taken in the new directory wins; the old file stays where it is.
        if (Occupied(to)) continue;
        std::filesystem::rename(from, to, ec);
        if (ec) {
            LogAndReport("Cannot move " + from.string() + " to " + to.string() + ": " + ec.message(),
                         platform::StackTrace::Capture());
            return;
        }
        ++moved;
        // Called after each move, so a later failure, which returns early, does not leave the
        // earlier moves without it.
        engine::DataDirectory::Persist();
    }
    // The old directory goes only when nothing is left in it; a skipped or foreign file keeps it.
    if (std::filesystem::is_empty(legacy, ec) && !ec) std::filesystem::remove(legacy, ec);
    engine::Log::Info("Profile files moved from " + legacy.string() + " to " + dir.string() + " (" +
                      std::to_string(moved) + ").");
}

// A directory with a hashed name keeps its owner's full id; one that names another owner is
// never used for this one.
bool OwnedBy(const Profile& profile) {
    // A directory without a hashed name has no owner check.
    if (!engine::FileNames::IsHashed(profile.PersistDirectory.filename().string())) return true;
    std::string text, error;
    // A missing owner file means nobody has claimed the directory yet, and CreateProfileDirectory
    // will write one. A file that exists but cannot be read counts as another owner's.
    if (!engine::AtomicFile::ReadAll(profile.PersistDirectory / Profile::kOwnerFile, text, error, 1u << 20))
        return !Occupied(profile.PersistDirectory / Profile::kOwnerFile);
    return text == profile.UserId;
}

}  // namespace

std::filesystem::path SaveFile::Filepath(const Profile& profile) {
    return profile.PersistDirectory / kFileName;
}

// += extends the file name, where / would add a path component: "a/b" becomes "a/b.tmp", next to
// the real file.
std::filesystem::path SaveFile::TemporaryFilepath(const Profile& profile) {
    std::filesystem::path p = Filepath(profile);
    p += ".tmp";
    return p;
}

bool SaveFile::Exists(const Profile& profile) {
    MoveFromLegacyDirectory(profile);
    if (!OwnedBy(profile)) return false;
    // Either file will do, matching the fallback in ReadFromDisk.
    return IsFile(Filepath(profile)) || IsFile(TemporaryFilepath(profile));
}

bool SaveFile::OfflineExists() {
    return Exists(*Profile::OfflineProfile());
}

bool SaveFile::Delete(const Profile& profile) {
    MoveFromLegacyDirectory(profile);
    if (!OwnedBy(profile)) return true;  // nothing of this owner's is there
    bool ok = true;
    // Both have to go: a temporary file left behind would make Exists true and be loaded as the
    // profile. A file that is not there is no error for remove, and a failure on the first does
    // not spare the second. Copies kept aside are not touched.
    for (const auto& path : {Filepath(profile), TemporaryFilepath(profile)}) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
        if (ec) {
            LogAndReport("Cannot delete " + path.string() + ": " + ec.message(),
                         platform::StackTrace::Capture());
            ok = false;
        }
    }
    return ok;
}

// 0 stands for a profile whose size could not be computed; the reason is logged.
std::int32_t SaveFile::Size(const Profile& profile) {
    try {
        return V8::Size(profile);
    } catch (const std::exception& e) {
        LogAndReport(e);
        return 0;
    }
}

SaveFileError SaveFile::CreateProfileDirectory(Profile& profile) {
    const std::filesystem::path& dir = profile.PersistDirectory;
    // A path ending in a separator, such as "a/b/", has an empty file name and is refused as well.
    if (dir.empty() || dir.filename().empty()) {
        LogAndReport("Invalid profile directory path \"" + dir.string() + "\".",
                     platform::StackTrace::Capture());
        return SaveFileError::InvalidDirectoryPath;
    }
    // Comes before the directory check because the move may create the directory itself.
    MoveFromLegacyDirectory(profile);
    std::error_code ec;
    if (!IsDirectory(dir)) {
        // Whatever else holds the directory's name is not ours to remove.
        if (Occupied(dir)) {
            LogAndReport(
                "Cannot create profile directory " + dir.string() + ": something else is in its place.",
                platform::StackTrace::Capture());
            return SaveFileError::DirectoryPathIsFile;
        }
        std::filesystem::create_directories(dir, ec);
    }
    // Ownership is checked before the owner file is written, so another owner's id is never
    // overwritten. A fresh directory has no owner file, passes the check and is claimed here; from
    // then on OwnedBy compares against this id.
    if (!ec && engine::FileNames::IsHashed(dir.filename().string())) {
        if (!OwnedBy(profile)) {
            LogAndReport("Profile directory " + dir.string() + " belongs to another owner.",
                         platform::StackTrace::Capture());
            return SaveFileError::FailedToCreateDirectory;
        }
        std::string error;
        const std::filesystem::path owner = dir / Profile::kOwnerFile;
        if (!Occupied(owner) &&
            !engine::AtomicFile::Write(owner,
                                       std::span(reinterpret_cast<const std::uint8_t*>(profile.UserId.data()),
                                                 profile.UserId.size()),
                                       error)) {
            LogAndReport("Cannot store the owner of " + dir.string() + ": " + error,
                         platform::StackTrace::Capture());
            return SaveFileError::FailedToCreateDirectory;
        }
    }
    if (ec) {
        LogAndReport("Cannot create profile directory " + dir.string() + ": " + ec.message(),
                     platform::StackTrace::Capture());
        // Sorts the system's error: a name too long or invalid blames the path, ENOTDIR means a
        // file stands where a parent directory should be, and whatever is not listed is a general
        // failure.
        int code = ec.value();
        if (code == ENAMETOOLONG || code == EINVAL) return SaveFileError::InvalidDirectoryPath;
        if (code == EIO || code == ENOTDIR || code == EEXIST) return SaveFileError::DirectoryPathIsFile;
        return SaveFileError::FailedToCreateDirectory;
    }
    // A last look at the result, which also fails when the directory cannot be queried.
    if (!std::filesystem::is_directory(dir, ec)) return SaveFileError::FailedToCreateDirectory;
    return SaveFileError::None;
}

// An empty vector means failure, which WriteToDisk relies on. The header gets the current time,
// while the profile's own SavedAt stays as it is.
std::vector<std::uint8_t> SaveFile::ToBytes(const Profile& profile) {
    try {
        ByteWriter writer;
        V8::Write(writer, profile, SaveClock::Now());
        return std::move(writer.Data());
    } catch (const std::exception& e) {
        LogAndReport(e);
        return {};
    }
}

bool SaveFile::WriteToDisk(Profile& profile) {
    if (CreateProfileDirectory(profile) != SaveFileError::None) return false;
    // Serialised before any save file is opened, so a profile that cannot be stored leaves the
    // previous save alone.
    std::vector<std::uint8_t> bytes = ToBytes(profile);
    if (bytes.empty()) return false;
    std::string error;
    // The old file stays in place until the new bytes are completely written. The || makes Replace
    // run only after a successful write.
    if (!engine::AtomicFile::WriteFlushed(TemporaryFilepath(profile), bytes, error) ||
        !engine::AtomicFile::Replace(TemporaryFilepath(profile), Filepath(profile), error)) {
        LogAndReport(error, platform::StackTrace::Capture());
        return false;
    }
    return true;
}

// Returns where the copy went, or an empty path when it could not be made.
std::filesystem::path SaveFile::KeepAside(Profile& profile, const std::string& name,
                                          std::span<const std::uint8_t> bytes) {
    if (CreateProfileDirectory(profile) != SaveFileError::None) return {};
    std::filesystem::path base =
        profile.PersistDirectory / (name + ".bad-" + std::to_string(SaveClock::Now()));
    std::filesystem::path path = base;
    std::error_code ec;
    // Two copies within one second would share a name, so a counter is added to the base: after
    // "x.bad-1000" come "x.bad-1000-1" and "x.bad-1000-2".
    for (int n = 1; std::filesystem::exists(path, ec); ++n) path = base.string() + "-" + std::to_string(n);
    std::string error;
    if (!engine::AtomicFile::WriteFlushed(path, bytes, error)) {
        LogAndReport("Unreadable profile could not be kept aside: " + error, platform::StackTrace::Capture());
        return {};
    }
    engine::Log::Warning("Unreadable profile kept as " + path.string());
    return path;
}

bool SaveFile::ReadFromDisk(Profile& profile) {
    MoveFromLegacyDirectory(profile);
    if (!OwnedBy(profile)) {
        engine::Log::Error("Profile directory " + profile.PersistDirectory.string() +
                           " belongs to another owner.");
        return false;
    }
    std::filesystem::path path = Filepath(profile);
    // The temporary file is tried when the real one is missing, not when the real one fails to
    // parse.
    if (!IsFile(path)) {
        path = TemporaryFilepath(profile);
        if (!IsFile(path)) return false;
    }
    std::string bytes, error;
    if (!engine::AtomicFile::ReadAll(path, bytes, error)) {
        LogAndReport(error, platform::StackTrace::Capture());
        return false;
    }
    if (Read(AsBytes(bytes), profile)) return true;
    // The original stays in place and a later save would replace it; the copy preserves its bytes.
    // The name passed on shows whether it was the real or the temporary file.
    KeepAside(profile, path.filename().string(), AsBytes(bytes));
    return false;
}

bool SaveFile::ReadFromBytes(std::span<const std::uint8_t> bytes, Profile& profile) {
    return Read(bytes, profile);
}

// Returns 0 for anything that is not a save file. The version follows four bytes of signature and
// two of byte order, low byte first: 8 and 0 give 8, 0 and 1 give 256.
int SaveFile::PeekVersion(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < V8::kHeaderSize || std::memcmp(bytes.data(), "KTVR", 4) != 0) return 0;
    return bytes[6] | (bytes[7] << 8);
}

// Reads just the start of the file, without parsing the body, so two saves can be compared
// cheaply. The outputs stay untouched when the file is missing, unreadable, too short or of a
// version outside 6 to 8.
bool SaveFile::PeekIdentity(const Profile& profile, Guid& playerId, std::uint64_t& timePlayed) {
    MoveFromLegacyDirectory(profile);
    if (!OwnedBy(profile)) return false;
    std::filesystem::path path = Filepath(profile);
    if (!IsFile(path)) path = TemporaryFilepath(profile);
    std::string text, error;
    if (!IsFile(path) || !engine::AtomicFile::ReadAll(path, text, error)) return false;
    const int version = PeekVersion(AsBytes(text));
    // The player section: the id, then Created, TimePlayed.
    if (version < 6 || version > 8 || text.size() < V8::kHeaderSize + 32) return false;
    ByteReader in(AsBytes(text));
    in.Skip(V8::kHeaderSize);
    in.Read(playerId.Bytes.data(), playerId.Bytes.size());
    // Passes over Created. Sixteen bytes of id, eight here and eight of TimePlayed make up the 32
    // demanded beyond the header.
    in.Skip(8);
    timePlayed = in.U64();
    return true;
}

bool SaveFile::Read(std::span<const std::uint8_t> bytes, Profile& profile) {
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "KTVR", 4) != 0) {
        engine::Log::Error("Invalid savefile header.");
        return false;
    }
    ByteReader in(bytes);
    V8::Header header;
    bool ok = false;
    bool haveHeader = false;
    try {
        // The header fields must be taken in exactly this order: 4 + 2 + 2 + 8 + 4 + 12 = 32
        // bytes, after which the reader stands at the body.
        in.Skip(4);
        header.Endianess = in.U16();
        header.Version = in.U16();
        header.Timestamp = in.I64();
        header.Length = in.U32();
        in.Skip(12);
        haveHeader = true;
        // Version 8 has its own parser; 1 to 7 go to SaveFileReader, which is told the version and
        // the length. Others, such as 0 or 9, are logged and fail without an exception.
        if (header.Version >= 1 && header.Version <= 8) {
            if (header.Version == V8::kVersion)
                V8::Parse(in, profile, header);
            else
                SaveFileReader::ParseBody(in, profile, header.Version, header.Length);
            ok = true;
        } else {
            engine::Log::Error("Unknown savefile version.");
        }
    } catch (const std::exception& e) {
        LogAndReport(e);
        ok = false;
    }
    // Set even when the body failed or the version is unknown, as long as the whole header was
    // read. An exception within the header leaves SavedAt alone.
    if (haveHeader) profile.SavedAt = header.Timestamp;
    return ok;
}

}  // namespace Orrindale::Kestova::Saves::General
