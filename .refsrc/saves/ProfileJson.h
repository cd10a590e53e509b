#pragma once
// A profile as JSON and back, for players, support, tests and the game's --dump-profile. Keys are
// the profile's field and record names; "Version" and "SavedAt" come from the file's header,
// "LootTable" is the wheelspin deal the file carries, and each daily goal shows the "Target"
// stored with it. A dump of a live profile adds "RunTime": the fields the file never stores.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "saves/Profile.h"
#include "saves/SaveSeams.h"

namespace Orrindale::Kestova::Saves {

class ProfileJson {
public:
    // Tires a new profile starts with (the tire configuration's capacity).
    static constexpr std::uint8_t kNewProfileTires = 5;

    // What one profile file holds.
    struct FileContents {
        int Version = 8;
        Orrindale::Kestova::Saves::Profile Profile;
        LootTableState Loot;
    };

    // A file's contents as read.
    static nlohmann::ordered_json ToJson(const FileContents& file);
    // A live profile as its next save would store it (the same keys and values as ToJson of that
    // file, the header's time being the one last read), then "RunTime": InitialMainMenuScreen,
    // LastCategoryId, FocusTrack, FocusCategory. False with a one-line reason when the profile
    // cannot be stored.
    static bool Dump(const Profile& profile, nlohmann::ordered_json& out, std::string& error);
    // Fills `file` from JSON; a key left out keeps the value `file` holds (see StartNew), and
    // "RunTime" is skipped. False with a one-line reason (naming the key) on anything malformed,
    // unknown or out of range for its field.
    static bool FromJson(const nlohmann::json& json, FileContents& file, std::string& error);
    // As the first start makes a profile: no car chosen yet (65535), created now, a new player id.
    static void StartNew(Profile& profile, std::uint8_t tires = kNewProfileTires);
};

}  // namespace Orrindale::Kestova::Saves
