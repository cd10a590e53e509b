#pragma once
// The app's persistent data directory (profiles, settings store, service stand-ins) and the
// device's unique identifier, which lives in that directory.
#include <filesystem>
#include <string>

namespace engine {

class DataDirectory {
public:
    // The directory set by the app (--data-dir), else $XDG_DATA_HOME/kestova or
    // ~/.local/share/kestova. Not created here.
    static std::filesystem::path Path();
    static void SetPath(const std::filesystem::path& path);

    // A random identifier made once per data directory and kept in the file "device-id" there
    // (32 lower-case hex digits). Stable for the life of the directory.
    static std::string DeviceUniqueIdentifier();
};

}  // namespace engine
