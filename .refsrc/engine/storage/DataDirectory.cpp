/*
 * Resolves where persistent data lives, starts browser syncs and hands out the device identifier.
 * The identifier comes from memory, then the stored file, then a single identifier already in use,
 * and finally random digits. The directory and the identifier are process-wide state, and the
 * remembered identifier is tied to the file it belongs to, so changing the directory leads to a
 * new lookup.
 */
#include "engine/storage/DataDirectory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <random>
#include <span>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/storage/AtomicFile.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

namespace {
std::filesystem::path g_path;
std::filesystem::path g_idPath;
std::string g_id;

bool IsHexId(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}
}  // namespace

std::filesystem::path DataDirectory::Path() {
    if (!g_path.empty()) return g_path;
#ifdef __EMSCRIPTEN__
    return "/data";
#endif
    // An empty variable counts as unset. With XDG_DATA_HOME=/x the result is /x/kestova.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0')
        return std::filesystem::path(xdg) / "kestova";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return std::filesystem::path(home) / ".local" / "share" / "kestova";
    return std::filesystem::current_path() / "kestova-data";
}

void DataDirectory::SetPath(const std::filesystem::path& path) {
    g_path = path;
}

void DataDirectory::Persist() {
#ifdef __EMSCRIPTEN__
    // The sync starts after this frame's file operations (a temporary file renamed away while the
    // sync reads it would fail it) and, while one runs, a new request waits for it to end.
    EM_ASM({
        var s = Module.kestovaSync || (Module.kestovaSync = {state : 0, again : false, done : 0});
        if (s.state != 0) {
            // State 0 is idle, 1 is scheduled and 2 is syncing. A scheduled sync will still pick
            // up this change, so only a running one has to be repeated.
            s.again = s.state == 2;
            return;
        }
        var run = function() {
            s.state = 2;
            s.again = false;
            // False selects the direction from memory to the browser's storage.
            FS.syncfs(
                false, function(err) {
                    // A waiting request starts the next run before the error is looked at, so only
                    // the last run of a series reports its failure and returns the state to idle.
                    if (s.again) return setTimeout(run, 0);
                    if (err) console.error("kestova: saving the data directory failed: " + err);
                    s.state = 0;
                    s.done++;
                });
        };
        s.state = 1;
        setTimeout(run, 0);
    });
#endif
}

bool DataDirectory::IsDeviceIdentifier(const std::string& text) {
    return IsHexId(text);
}

std::string DataDirectory::DeviceUniqueIdentifier(const std::function<std::vector<std::string>()>& inUse) {
    std::filesystem::path file = Path() / "device-id";
    if (file == g_idPath && !g_id.empty()) return g_id;
    std::error_code ec;
    bool keep = true;  // false when a damaged file could not be moved out of the way
    // symlink_status does not follow links, so even a dangling link counts as present and is moved
    // aside instead of being written over.
    if (std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
        std::string text, error;
        bool read = AtomicFile::ReadAll(file, text, error, 4096);
        if (read) {
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
            if (IsHexId(text)) {
                g_idPath = file;
                g_id = text;
                return g_id;
            }
        }
        std::filesystem::path aside = file;
        aside += ".bad-" + std::to_string(WallClock::Now());
        // Looks for a free name, since rename would replace an earlier file kept aside in the same
        // second; the added number makes each try different.
        for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++n) {
            aside = file;
            aside += ".bad-" + std::to_string(WallClock::Now()) + "-" + std::to_string(n);
        }
        std::filesystem::rename(file, aside, ec);
        if (ec) {
            // The file is still in place, so nothing is written below and the identifier chosen
            // now lasts only for this run.
            keep = false;
            Log::Error("Device identifier " + file.string() + " is damaged (" + (read ? "not an id" : error) +
                       ") and could not be kept aside: " + ec.message() + "; it is left as it is.");
        } else {
            Persist();
            Log::Error("Device identifier " + file.string() + " is damaged (" + (read ? "not an id" : error) +
                       "); kept as " + aside.string() + ".");
        }
    }

    std::string id;
    if (inUse) {
        std::vector<std::string> known;
        // Malformed entries are ignored and repeats count once: two profiles with the same
        // identifier still lead to its adoption, while two different ones lead to a new
        // identifier.
        for (const std::string& k : inUse())
            if (IsHexId(k) && std::find(known.begin(), known.end(), k) == known.end()) known.push_back(k);
        if (known.size() == 1) {
            id = known[0];
            Log::Info("Device identifier taken from the one profile on the device: " + id);
        }
    }
    if (id.empty()) {
        std::random_device rd;
        static constexpr char kHex[] = "0123456789abcdef";
        // Each digit takes the low four bits of a random number, so 32 digits carry 128 bits.
        for (int i = 0; i < 32; ++i) id.push_back(kHex[rd() & 15u]);
    }
    if (keep) {
        std::filesystem::create_directories(file.parent_path(), ec);
        std::string line = id + "\n", error;
        if (!AtomicFile::Write(
                file, std::span(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()), error))
            Log::Warning("Device identifier could not be stored: " + error);
    }
    // Remembered even when storing failed, so later calls for this directory return the same
    // identifier.
    g_idPath = file;
    g_id = id;
    return g_id;
}

}  // namespace engine
