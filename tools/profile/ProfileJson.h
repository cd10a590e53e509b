#pragma once
// A profile file as JSON and back, for players, support and tests. Keys are the profile's field
// and record names; "Version" and "SavedAt" come from the file's header, "LootTable" is the
// wheelspin deal the file carries, and each daily goal shows the "Target" stored with it.
#include <string>

#include <nlohmann/json.hpp>

#include "saves/Profile.h"
#include "saves/SaveSeams.h"

namespace kestova_profile {

struct FileContents {
    int Version = 8;
    Orrindale::Kestova::Saves::Profile Profile;
    Orrindale::Kestova::Saves::LootTableState Loot;
};

nlohmann::ordered_json ToJson(const FileContents& file);
// Fills `file` from JSON; false with a one-line reason (naming the key) on anything malformed,
// unknown or out of range for its field.
bool FromJson(const nlohmann::json& json, FileContents& file, std::string& error);

}  // namespace kestova_profile
