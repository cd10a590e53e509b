#pragma once
// Names of files and directories made from outside text (player ids, owner ids), kept within what
// every file system accepts.
#include <cstddef>
#include <string>

namespace engine {

class FileNames {
public:
    // The longest single name (path component) the common file systems accept, in bytes.
    static constexpr std::size_t kMaxLength = 255;

    // `name` itself when it has at most `limit` bytes; otherwise "#" followed by the 32 hex
    // digits of a 128-bit hash of it. Callers whose names never contain "#" keep the two kinds
    // apart, and store the full text beside a hashed name when they need it back.
    static std::string Bounded(const std::string& name, std::size_t limit = kMaxLength);
    static bool IsHashed(const std::string& name);
};

}  // namespace engine
