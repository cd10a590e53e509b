/*
 * Moves a whole profile between memory and its save file. Saving builds the full byte image first,
 * flushes it to the temporary file and then puts that in place of the real one, so the real file
 * is not touched until a complete new one is on disk. Loading checks the header in Read, picks the
 * parser by version, and copies bytes that fail to parse to a name of their own. Exceptions from
 * the size, write and parse code are logged and reported here, and callers see only false, 0 or an
 * empty result.
 */
#include "saves/SaveFile.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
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

// A SaveFileException carries its own stack trace; for other exceptions the trace is captured
// here, at the catch.
void LogAndReport(const std::exception& e) {
    if (const auto* s = dynamic_cast<const SaveFileException*>(&e)) {
        LogAndReport(s->what(), s->StackTrace());
        return;
    }
    LogAndReport(e.what(), platform::StackTrace::Capture(1));
}

bool IsFile(const std::filesystem::path& path) {
    // With an error_code the check does not throw, and a path that cannot be examined counts as no
    // file.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::span<const std::uint8_t> AsBytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

}  // namespace

std::filesystem::path SaveFile::Filepath(const Profile& profile) {
    return profile.PersistDirectory / kFileName;
}

std::filesystem::path SaveFile::TemporaryFilepath(const Profile& profile) {
    std::filesystem::path p = Filepath(profile);
    p += ".tmp";
    return p;
}

// The temporary file counts too, because ReadFromDisk falls back to it when the real one is not
// there.
bool SaveFile::Exists(const Profile& profile) {
    return IsFile(Filepath(profile)) || IsFile(TemporaryFilepath(profile));
}

bool SaveFile::OfflineExists() {
    return Exists(*Profile::OfflineProfile());
}

bool SaveFile::Delete(const Profile& profile) {
    bool ok = true;
    // Both paths are tried even if the first fails, as a leftover temporary file would still make
    // Exists true. remove reports no error for a file that is not there, so deleting twice still
    // returns true.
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
    // A path that ends in a separator, such as a/b/, has an empty filename and is refused.
    if (dir.empty() || dir.filename().empty()) {
        LogAndReport("Invalid profile directory path \"" + dir.string() + "\".",
                     platform::StackTrace::Capture());
        return SaveFileError::InvalidDirectoryPath;
    }
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) return SaveFileError::None;
    // exists clears ec when nothing is there, so a not-found code left by is_directory does not
    // stop the create below. A plain file at the path is removed to make room.
    if (std::filesystem::exists(dir, ec)) std::filesystem::remove(dir, ec);
    if (!ec) std::filesystem::create_directories(dir, ec);
    if (ec) {
        LogAndReport("Cannot create profile directory " + dir.string() + ": " + ec.message(),
                     platform::StackTrace::Capture());
        int code = ec.value();
        if (code == ENAMETOOLONG || code == EINVAL) return SaveFileError::InvalidDirectoryPath;
        if (code == EIO || code == ENOTDIR || code == EEXIST) return SaveFileError::DirectoryPathIsFile;
        return SaveFileError::FailedToCreateDirectory;
    }
    if (!std::filesystem::is_directory(dir, ec)) return SaveFileError::FailedToCreateDirectory;
    return SaveFileError::None;
}

// A good image holds at least the header, so an empty vector can only mean that Write threw.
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
    std::vector<std::uint8_t> bytes = ToBytes(profile);
    if (bytes.empty()) return false;
    std::string error;
    // The || keeps Replace from running after a failed write, so a half-written temporary file
    // does not take the place of the real one.
    if (!engine::AtomicFile::WriteFlushed(TemporaryFilepath(profile), bytes, error) ||
        !engine::AtomicFile::Replace(TemporaryFilepath(profile), Filepath(profile), error)) {
        LogAndReport(error, platform::StackTrace::Capture());
        return false;
    }
    return true;
}

std::filesystem::path SaveFile::KeepAside(Profile& profile, const std::string& name,
                                          std::span<const std::uint8_t> bytes) {
    if (CreateProfileDirectory(profile) != SaveFileError::None) return {};
    std::filesystem::path base =
        profile.PersistDirectory / (name + ".bad-" + std::to_string(SaveClock::Now()));
    std::filesystem::path path = base;
    std::error_code ec;
    // Two copies made in the same second would share a name, so a counter is added: x.bad-100,
    // x.bad-100-1, x.bad-100-2. Building on base each time keeps the suffixes from piling up.
    for (int n = 1; std::filesystem::exists(path, ec); ++n) path = base.string() + "-" + std::to_string(n);
    std::string error;
    if (!engine::AtomicFile::WriteFlushed(path, bytes, error)) {
        LogAndReport("Unreadable profile could not be kept aside: " + error, platform::StackTrace::Capture());
        return {};
    }
    engine::Log::Warning("Unreadable profile kept as " + path.string());
    return path;
}

// The temporary file is read only when the real one is not there, as after a stop between the two
// steps of a first save. On false the profile may already hold values read before the failure.
bool SaveFile::ReadFromDisk(Profile& profile) {
    std::filesystem::path path = Filepath(profile);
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
    KeepAside(profile, path.filename().string(), AsBytes(bytes));
    return false;
}

bool SaveFile::ReadFromBytes(std::span<const std::uint8_t> bytes, Profile& profile) {
    return Read(bytes, profile);
}

int SaveFile::PeekVersion(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < V8::kHeaderSize || std::memcmp(bytes.data(), "KTVR", 4) != 0) return 0;
    // The version follows the 4-byte mark and a u16, low byte first: 08 00 gives 8. The 0 above
    // cannot be mistaken for a version, as they start at 1.
    return bytes[6] | (bytes[7] << 8);
}

bool SaveFile::Read(std::span<const std::uint8_t> bytes, Profile& profile) {
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "KTVR", 4) != 0) {
        engine::Log::Error("Invalid savefile header.");
        return false;
    }
    ByteReader in(bytes);
    V8::Header header;
    bool ok = false;
    // Set only once the whole header is read, so SavedAt takes the stored time even when the body
    // then fails or the version is unknown.
    bool haveHeader = false;
    try {
        in.Skip(4);
        header.Endianess = in.U16();
        header.Version = in.U16();
        header.Timestamp = in.I64();
        header.Length = in.U32();
        in.Skip(12);
        haveHeader = true;
        if (header.Version >= 1 && header.Version <= 8) {
            if (header.Version == V8::kVersion)
                V8::Parse(in, profile, header);
            else
                SaveFileReader::ParseBody(in, profile, header.Version, header.Length);
            ok = true;
        } else {
            // Nothing is thrown, but ok stays false, so ReadFromDisk keeps a version 9 file aside
            // like a damaged one.
            engine::Log::Error("Unknown savefile version.");
        }
    } catch (const std::exception& e) {
        LogAndReport(e);
        ok = false;
    }
    if (haveHeader) profile.SavedAt = header.Timestamp;
    return ok;
}

}  // namespace Orrindale::Kestova::Saves::General
