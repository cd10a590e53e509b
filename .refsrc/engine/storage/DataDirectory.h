#pragma once
// The app's persistent data directory (profiles, settings store, service stand-ins) and the
// device's unique identifier, which lives in that directory.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class DataDirectory {
public:
    // The directory set by the app (--data-dir), else $XDG_DATA_HOME/kestova or
    // ~/.local/share/kestova; in the browser /data, which the page mounts as IndexedDB storage
    // and loads before the game starts. Not created here.
    static std::filesystem::path Path();
    static void SetPath(const std::filesystem::path& path);

    // A random identifier made once per data directory and kept in the file "device-id" there
    // (32 lower-case hex digits). Stable for the life of the directory.
    //
    // A "device-id" that cannot be read or holds anything else is kept aside as
    // "device-id.bad-<unix seconds>" with one error line, never overwritten. When the stored id
    // is missing or damaged, `inUse` is asked for the identifiers the device already has data
    // for (its profiles); if there is exactly one, it is adopted and stored again instead of a
    // new one being made.
    static std::string DeviceUniqueIdentifier(const std::function<std::vector<std::string>()>& inUse = {});
    static bool IsDeviceIdentifier(const std::string& text);

    // After a change in the data directory: on desktop the file system keeps it (writes are
    // flushed where they are made); in the browser the directory is an IndexedDB file system
    // that lives in memory until synced, so this starts a sync to the browser's storage (one at
    // a time; a request during a sync runs again once it ends, so the last state is what stays).
    static void Persist();
};

}  // namespace engine
