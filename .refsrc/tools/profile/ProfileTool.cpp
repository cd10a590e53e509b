/*
 * Command-line work on profile files: turning one into JSON and back, making a new one, testing
 * one, and placing one where the game reads it. Run picks the command and returns 0 on success, 1
 * when the work fails and 2 on bad arguments. The commands share a pattern: a Profile, a Seams
 * that points into it and so must be declared after it, and a LogCapture started before SaveFile
 * is called, so that the first logged error can be given as the reason.
 */
#include "tools/profile/ProfileTool.h"

#include <charconv>
#include <limits>
#include <span>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataDirectory.h"
#include "platform/LocalPlayServices.h"
#include "platform/MainThreadQueue.h"
#include "saves/CloudSaves.h"
#include "saves/ProfileJson.h"
#include "saves/SaveFile.h"

namespace kestova_profile {

using namespace Orrindale::Kestova::Saves;
using General::SaveFile;
using FileContents = ProfileJson::FileContents;

namespace {

constexpr const char* kUsage =
    "usage: kestova-profile dump FILE | encode JSON FILE | new FILE [--tires N] | check FILE | "
    "install FILE DIR [--signed-in ID]";

// The tool carries the loot block and the event slots through unchanged, so that a dumped file
// encodes back to the same bytes.
struct PassThroughLoot : ILootTable {
    // Set by Restore during a read and handed out by Capture during a write. It lives outside the
    // Profile, so Dump copies it into FileContents after reading and EncodeJson copies it back
    // before writing.
    LootTableState state;
    LootTableState Capture() const override { return state; }
    // The largest 32-bit value, so a test that an index lies below the count passes for indices up
    // to 4294967294, whatever the size of the game's table.
    std::uint32_t PackageCount() const override { return std::numeric_limits<std::uint32_t>::max(); }
    std::uint32_t SymbolCount() const override { return std::numeric_limits<std::uint32_t>::max(); }
    void Restore(const LootTableState& s) override { state = s; }
};

// Hands out the three events of the profile itself. They are copied when Capture is called, so a
// Seams may be set up before the profile is filled, as EncodeJson does.
struct ProfileEvents : IRaceEventSlots {
    const Profile* profile = nullptr;
    std::array<ProfileTrackEvent, 3> Capture() const override {
        return {profile->PreviousEvent, profile->CurrentEvent, profile->NextEvent};
    }
};

// The file's plug-ins, on an engine of the tool's own that holds them while the file is read or
// written.
class Seams {
public:
    // Keeps the address of the profile, which must therefore outlive this object and stay in
    // place.
    Seams(const Profile& p) {
        events_.profile = &p;
        SaveSeams::Current().LootTable = &loot_;
        SaveSeams::Current().RaceEvents = &events_;
    }
    PassThroughLoot& Loot() { return loot_; }

private:
    PassThroughLoot loot_;
    ProfileEvents events_;
    engine::Engine engine_;  // last, so it goes first
};

std::string FirstLine(const std::string& s) {
    return s.substr(0, s.find('\n'));
}

// The capture must have been started before the call that failed. Entries of other types are
// passed over, and the message is cut at its first line break so that the report stays on one
// line.
std::string FirstError(const engine::LogCapture& log) {
    for (const engine::LogEntry& e : log.Entries())
        if (e.type == engine::LogType::Error || e.type == engine::LogType::Exception)
            return FirstLine(e.message);
    return "unknown error";
}

bool ReadBytes(const std::string& path, std::string& bytes, std::ostream& err) {
    std::string error;
    if (!engine::AtomicFile::ReadAll(path, bytes, error)) {
        err << "kestova-profile: " << error << "\n";
        return false;
    }
    return true;
}

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes, std::ostream& err) {
    std::string error;
    if (!engine::AtomicFile::Write(path, bytes, error)) {
        err << "kestova-profile: " << error << "\n";
        return false;
    }
    return true;
}

std::span<const std::uint8_t> AsBytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

int Dump(const std::string& path, std::ostream& out, std::ostream& err) {
    std::string bytes;
    if (!ReadBytes(path, bytes, err)) return 1;
    FileContents file;
    Seams seams(file.Profile);
    engine::LogCapture log;
    if (!SaveFile::ReadFromBytes(AsBytes(bytes), file.Profile)) {
        err << "kestova-profile: " << path << " does not read: " << FirstError(log) << "\n";
        return 1;
    }
    file.Version = SaveFile::PeekVersion(AsBytes(bytes));
    file.Loot = seams.Loot().state;
    out << ProfileJson::ToJson(file).dump(2) << "\n";
    return 0;
}

// A JSON profile as a version 8 file's bytes; keys left out take a new profile's values.
bool EncodeJson(const std::string& jsonPath, const std::string& text, std::vector<std::uint8_t>& bytes,
                std::uint64_t& timePlayed, std::ostream& err) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        err << "kestova-profile: " << jsonPath << " is not JSON: " << FirstLine(e.what()) << "\n";
        return false;
    }
    FileContents file;
    Seams seams(file.Profile);
    ProfileJson::StartNew(file.Profile);
    std::string error;
    if (!ProfileJson::FromJson(json, file, error)) {
        err << "kestova-profile: " << jsonPath << ": " << error << "\n";
        return false;
    }
    // Must come before ToBytes, which is given the profile alone and gets the loot through the
    // seam. The version held in FileContents is not passed on, so it does not choose the output
    // format.
    seams.Loot().state = file.Loot;
    engine::LogCapture log;
    bytes = SaveFile::ToBytes(file.Profile);
    if (bytes.empty()) {
        err << "kestova-profile: " << jsonPath << " cannot be written: " << FirstError(log) << "\n";
        return false;
    }
    timePlayed = file.Profile.TimePlayed;
    return true;
}

int Encode(const std::string& jsonPath, const std::string& path, std::ostream& err) {
    std::string text;
    if (!ReadBytes(jsonPath, text, err)) return 1;
    std::vector<std::uint8_t> bytes;
    std::uint64_t timePlayed = 0;
    if (!EncodeJson(jsonPath, text, bytes, timePlayed, err)) return 1;
    return WriteBytes(path, bytes, err) ? 0 : 1;
}

// Where the game reads the profile of the device (signed out) or of the player `playerId` (its
// cloud copy), in data directory `dir`: FILE's bytes as they are when it is a profile file of any
// version that reads, else FILE's JSON encoded. Checked before anything is written.
int Install(const std::string& path, const std::filesystem::path& dir, const std::string& playerId,
            std::ostream& out, std::ostream& err) {
    std::string text;
    if (!ReadBytes(path, text, err)) return 1;
    std::vector<std::uint8_t> bytes;
    std::uint64_t timePlayed = 0;
    // Bytes that start with KTVR go to the profile reader even when no version can be peeked, so a
    // damaged profile is reported as unreadable instead of as bad JSON.
    if (SaveFile::PeekVersion(AsBytes(text)) != 0 || text.rfind("KTVR", 0) == 0) {
        Profile p;
        Seams seams(p);
        engine::LogCapture log;
        if (!SaveFile::ReadFromBytes(AsBytes(text), p)) {
            err << "kestova-profile: " << path << " does not read: " << FirstError(log) << "\n";
            return 1;
        }
        // The read above served to test the file and to get TimePlayed. The original bytes are
        // installed, so a file of an older version keeps its format.
        bytes.assign(text.begin(), text.end());
        timePlayed = p.TimePlayed;
    } else if (!EncodeJson(path, text, bytes, timePlayed, err)) {
        return 1;
    }

    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // An existing directory is no error for create_directories, so the second call settles whether
    // the path really is one. It reuses ec, which the message below reads.
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        err << "kestova-profile: cannot use data directory " << dir.string() << ": "
            << (ec ? ec.message() : std::string("not a directory")) << "\n";
        return 1;
    }
    std::string error;
    std::filesystem::path target;
    if (!playerId.empty()) {
        platform::MainThreadQueue queue;
        const platform::LocalPlayServices cloud(dir, queue);
        target = cloud.SavedGamesDirectory(playerId) / CloudSaves::kSavedGameName;
        // TimePlayed is unsigned and the argument is signed, so a value above 9223372036854775807
        // is held at that limit; a plain cast would make it negative.
        if (!cloud.StoreSavedGame(playerId, CloudSaves::kSavedGameName, bytes,
                                  static_cast<std::int64_t>(std::min<std::uint64_t>(
                                      timePlayed, std::numeric_limits<std::int64_t>::max())),
                                  error)) {
            err << "kestova-profile: cannot write " << target.string() << ": " << FirstLine(error) << "\n";
            return 1;
        }
    } else {
        // The device's profile: its id made now when the directory has none, as the game would.
        Profile owner;
        Seams seams(owner);
        engine::LogCapture log;
        // The data directory is a process-wide setting, and the identifier and the profile's
        // directory depend on it. It points at dir just for these calls and is put back before the
        // result is tested, so a failure restores it too.
        const std::filesystem::path before = engine::DataDirectory::Path();
        engine::DataDirectory::SetPath(dir);
        owner.SetUserId(engine::DataDirectory::DeviceUniqueIdentifier(&Profile::DeviceProfileOwners));
        const bool made = SaveFile::CreateProfileDirectory(owner) == General::SaveFileError::None;
        engine::DataDirectory::SetPath(before);
        target = SaveFile::Filepath(owner);
        if (!made) {
            err << "kestova-profile: cannot make " << owner.PersistDirectory.string() << ": "
                << FirstError(log) << "\n";
            return 1;
        }
        if (!WriteBytes(target.string(), bytes, err)) return 1;
    }
    out << target.string() << "\n";
    return 0;
}

int New(const std::string& path, int tires, std::ostream& err) {
    std::error_code ec;
    // Encode makes no such test and writes to its target even when a file is there.
    if (std::filesystem::exists(path, ec)) {
        err << "kestova-profile: " << path << " exists; not overwritten\n";
        return 1;
    }
    // As the first start makes it: the settings-store conversion's blank profile, then a player id.
    Profile p;
    Seams seams(p);
    // The cast loses nothing, as Run has limited tires to 0 to 255.
    ProfileJson::StartNew(p, static_cast<std::uint8_t>(tires));
    engine::LogCapture log;
    std::vector<std::uint8_t> bytes = SaveFile::ToBytes(p);
    if (bytes.empty()) {
        err << "kestova-profile: " << FirstError(log) << "\n";
        return 1;
    }
    return WriteBytes(path, bytes, err) ? 0 : 1;
}

// A profile that does not read is an answer, not a fault of the tool, so it goes to out with
// result 1; err is left for a file that cannot be loaded at all.
int Check(const std::string& path, std::ostream& out, std::ostream& err) {
    std::string bytes;
    if (!ReadBytes(path, bytes, err)) return 1;
    Profile p;
    Seams seams(p);
    engine::LogCapture log;
    bool ok = SaveFile::ReadFromBytes(AsBytes(bytes), p);
    // Peeked whether or not the read worked, so a failing file still shows the version it claims.
    int version = SaveFile::PeekVersion(AsBytes(bytes));
    out << path << ": ";
    if (version == 0)
        out << "no profile header";
    else
        out << "version " << version;
    if (ok)
        out << ", reads\n";
    else
        out << ", does not read: " << FirstError(log) << "\n";
    return ok ? 0 : 1;
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::string command = args.empty() ? "" : args[0];
    if (command == "dump" && args.size() == 2) return Dump(args[1], out, err);
    if (command == "encode" && args.size() == 3) return Encode(args[1], args[2], err);
    if (command == "check" && args.size() == 2) return Check(args[1], out, err);
    if (command == "install" && (args.size() == 3 || (args.size() == 5 && args[3] == "--signed-in"))) {
        const std::string playerId = args.size() == 5 ? args[4] : "";
        // Install takes an empty id to mean signed out, so without this test an empty argument
        // would replace the device's profile instead of a player's.
        if (args.size() == 5 && playerId.empty()) {
            err << "kestova-profile: --signed-in needs a player id\n";
            return 2;
        }
        return Install(args[1], args[2], playerId, out, err);
    }
    if (command == "new" && (args.size() == 2 || (args.size() == 4 && args[2] == "--tires"))) {
        int tires = 5;
        if (args.size() == 4) {
            const std::string& t = args[3];
            auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), tires);
            // The parts catch different input: ec is set for abc or a number too large for int,
            // end stops short of the text's end for 12x, and the range refuses -1 and 300.
            if (ec != std::errc() || end != t.data() + t.size() || tires < 0 || tires > 255) {
                err << "kestova-profile: --tires needs a number from 0 to 255\n";
                return 2;
            }
        }
        return New(args[1], tires, err);
    }
    err << kUsage << "\n";
    return 2;
}

}  // namespace kestova_profile
