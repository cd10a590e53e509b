#pragma once
// The profile's file: where it lives, how it is replaced safely, and reading a file of any version.
// Every operation reports failure as false (logged, and reported to the crash reporter); nothing
// is thrown out of here.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "saves/Profile.h"
#include "saves/SaveFileError.h"

namespace Orrindale::Kestova::Saves::General {

class SaveFile {
public:
    static constexpr const char* kFileName = "profile.ktvr";

    static std::filesystem::path Filepath(const Profile& profile);
    static std::filesystem::path TemporaryFilepath(const Profile& profile);  // Filepath + ".tmp"

    // The file exists (or only its temporary copy, which ReadFromDisk falls back to).
    static bool Exists(const Profile& profile);
    static bool OfflineExists();
    // True when there is no file or it was deleted.
    static bool Delete(const Profile& profile);
    static std::int32_t Size(const Profile& profile);

    static SaveFileError CreateProfileDirectory(Profile& profile);
    // Temporary file, written and flushed, then renamed over the profile's file: a crash at any
    // point leaves the previous or the new file. The previous file stays when anything fails.
    static bool WriteToDisk(Profile& profile);
    // The whole version 8 file; empty when the profile cannot be written.
    static std::vector<std::uint8_t> ToBytes(const Profile& profile);

    // False when there is no file. When the main file is missing, a complete temporary file left
    // by an interrupted replace is read instead. Bytes that do not read are copied aside
    // ("profile.ktvr.bad-<unix seconds>") before anything can overwrite them.
    static bool ReadFromDisk(Profile& profile);
    static bool ReadFromBytes(std::span<const std::uint8_t> bytes, Profile& profile);
    // Checks the header, dispatches on the version and fills `profile`. Sets SavedAt from the
    // header in every case but a bad magic.
    static bool Read(std::span<const std::uint8_t> bytes, Profile& profile);

    // Writes `bytes` beside the profile's file as `name` + ".bad-<unix seconds>", so that data
    // which could not be read is never lost to the save that follows. Returns the path written,
    // or an empty path.
    static std::filesystem::path KeepAside(Profile& profile, const std::string& name,
                                           std::span<const std::uint8_t> bytes);

    // The version a file's header names, or 0 when it has no valid header.
    static int PeekVersion(std::span<const std::uint8_t> bytes);
    // The player id and play time of the profile file on disk, read without touching anything
    // else (versions 6 to 8 store a player id); false when there is no such file.
    static bool PeekIdentity(const Profile& profile, Guid& playerId, std::uint64_t& timePlayed);
};

}  // namespace Orrindale::Kestova::Saves::General
