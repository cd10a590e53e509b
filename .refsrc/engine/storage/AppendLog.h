#pragma once
// A text file that lines are appended to, kept to a bounded size: when the next line would take
// it past the limit, the file becomes "<name>.1" (replacing the earlier "<name>.1") and a new one
// is started. At most twice the limit stays on disk.
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

class AppendLog {
public:
    // The limit of the service logs in the data directory (analytics, crash reports).
    static constexpr std::uintmax_t kDefaultMaxBytes = 1024u * 1024u;

    // Appends `line` and a line break, creating the file's directory if needed. False when the
    // file cannot be written.
    static bool Append(const std::filesystem::path& path, const std::string& line,
                       std::uintmax_t maxBytes = kDefaultMaxBytes);
    static std::filesystem::path RotatedPath(const std::filesystem::path& path);
};

}  // namespace engine
