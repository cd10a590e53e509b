#pragma once
// Reading a stand-in's settings file: at most 1 MiB, parsed by the settings' own FromJsonText; a
// failure to parse names the file ("FILE: reason"), one to read says why it could not be read.
#include <filesystem>
#include <string>

#include "engine/storage/AtomicFile.h"

namespace platform {

template <class Settings>
bool ReadSettingsFile(const std::filesystem::path& path, Settings& out, std::string& error) {
    std::string text;
    if (!engine::AtomicFile::ReadAll(path, text, error, 1u << 20)) return false;
    if (!Settings::FromJsonText(text, out, error)) {
        error = path.string() + ": " + error;
        return false;
    }
    return true;
}

}  // namespace platform
