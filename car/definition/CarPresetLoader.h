#pragma once
// Loads car definition assets from JSON files. A file that does not parse, has a field of the
// wrong type or an unknown field, or describes a car that cannot drive is rejected with one error
// line naming the file and the field; the other cars still load.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "car/definition/DataCarPreset.h"

class CarPresetLoader {
public:
    using Preset = Orrindale::Kestova::Data::CarPreset;

    // Null and `error` set on failure.
    static std::unique_ptr<Preset> LoadFile(const std::filesystem::path& file, std::string& error);
    // Every *.json in the folder, in id order. Each failure (including an id used twice, where the
    // later file is rejected) adds one line to `errors`.
    static std::vector<std::unique_ptr<Preset>> LoadDirectory(const std::filesystem::path& folder,
                                                              std::vector<std::string>& errors);
};
