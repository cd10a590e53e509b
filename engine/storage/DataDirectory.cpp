/*
 * Resolves the directory the app keeps its data in, and reads or makes the identifier stored
 * there. DeviceUniqueIdentifier asks Path for the directory on each call, so a new SetPath takes
 * effect at once. In an Emscripten build Persist writes the file system out to its backing store;
 * elsewhere it does nothing.
 */
#include "engine/storage/DataDirectory.h"

#include <cstdint>
#include <cstdlib>
#include <random>
#include <span>
#include <system_error>

#include "engine/core/Log.h"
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
            // State 1 is a pass scheduled but not begun, which will see this request's files
            // anyway. Only in state 2, with a pass already reading, is another one needed, however
            // many requests arrive meanwhile.
            s.again = s.state == 2;
            return;
        }
        var run = function() {
            s.state = 2;
            s.again = false;
            FS.syncfs(
                false, function(err) {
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

std::string DataDirectory::DeviceUniqueIdentifier() {
    std::filesystem::path file = Path() / "device-id";
    // The cached identifier counts only for the file it came from, so switching directories reads
    // again.
    if (file == g_idPath && !g_id.empty()) return g_id;
    std::string text, error;
    if (AtomicFile::ReadAll(file, text, error, 4096)) {
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        // An unreadable or malformed file falls through, and a fresh identifier replaces it.
        if (IsHexId(text)) {
            g_idPath = file;
            g_id = text;
            return g_id;
        }
    }
    std::random_device rd;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    // Each digit takes the low four bits of one draw, so 32 digits carry 128 bits.
    for (int i = 0; i < 32; ++i) id.push_back(kHex[rd() & 15u]);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::string line = id + "\n";
    if (!AtomicFile::Write(file, std::span(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()),
                           error))
        Log::Warning("Device identifier could not be stored: " + error);
    // Cached even when the write failed: callers keep getting one identifier during this run,
    // though the next run will make another.
    g_idPath = file;
    g_id = id;
    return g_id;
}

}  // namespace engine
