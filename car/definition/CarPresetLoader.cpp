/*
 * Turns JSON files into checked car presets. LoadFile runs read, parse, FromJson and Validate in
 * that order and stops at the first stage that fails. LoadDirectory collects the paths, loads them
 * in path order, drops repeated ids and returns the remaining presets sorted by id.
 */
#include "car/definition/CarPresetLoader.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>

std::unique_ptr<CarPresetLoader::Preset> CarPresetLoader::LoadFile(const std::filesystem::path& file,
                                                                   std::string& error) {
    const std::string name = file.filename().string();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = name + ": cannot be read";
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The false argument turns off parse exceptions: bad text comes back as a discarded value,
    // which the next check tests.
    nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded()) {
        error = name + ": not valid JSON";
        return nullptr;
    }
    std::unique_ptr<Preset> preset;
    try {
        preset = Preset::FromJson(json, name + ":");
    } catch (const std::invalid_argument& e) {
        error = e.what();
        return nullptr;
    }
    const std::vector<std::string> problems = preset->Validate();
    if (!problems.empty()) {
        error = name + ": " + problems.front();
        for (size_t i = 1; i < problems.size(); ++i) error += "; " + problems[i];
        return nullptr;
    }
    return preset;
}

std::vector<std::unique_ptr<CarPresetLoader::Preset>> CarPresetLoader::LoadDirectory(
    const std::filesystem::path& folder, std::vector<std::string>& errors) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // A folder that cannot be opened gives an empty range here and fills ec, so the result is an
    // empty list and one error line.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    if (ec) errors.push_back(folder.string() + ": " + ec.message());
    // Directory order is unspecified; sorting makes the winner of a shared id repeatable. If
    // a.json and b.json both have Id 7, a.json is kept.
    std::sort(files.begin(), files.end());

    std::vector<std::unique_ptr<Preset>> presets;
    std::set<int> ids;
    for (const auto& file : files) {
        std::string error;
        auto preset = LoadFile(file, error);
        if (!preset) {
            errors.push_back(error);
            continue;
        }
        if (!ids.insert(preset->Id()).second) {
            errors.push_back(file.filename().string() + ": Id " + std::to_string(preset->Id()) +
                             " is already used by another car");
            continue;
        }
        presets.push_back(std::move(preset));
    }
    std::sort(presets.begin(), presets.end(), [](const auto& a, const auto& b) { return a->Id() < b->Id(); });
    return presets;
}
