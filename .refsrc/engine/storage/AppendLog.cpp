/*
 * Appends single lines to a file, first renaming it aside when the next line would not fit.
 */
#include "engine/storage/AppendLog.h"

#include <fstream>
#include <system_error>

namespace engine {

std::filesystem::path AppendLog::RotatedPath(const std::filesystem::path& path) {
    std::filesystem::path rotated = path;
    rotated += ".1";
    return rotated;
}

bool AppendLog::Append(const std::filesystem::path& path, const std::string& line, std::uintmax_t maxBytes) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // The 1 is the line break: 1000 bytes plus a 23-byte line just fit in 1024. An empty file is
    // not rotated, even for an oversized line.
    if (!ec && size > 0 && size + line.size() + 1 > maxBytes) {
        std::error_code rotate;
        std::filesystem::rename(path, RotatedPath(path), rotate);
    }
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << line << '\n';
    return static_cast<bool>(out);
}

}  // namespace engine
