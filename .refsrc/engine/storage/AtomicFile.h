#pragma once
// Replacing a file so that a crash at any moment leaves either the old or the new content on disk:
// write a temporary file beside the target, flush it to the device, then rename it over the target.
// The two steps are separate so that callers (and tests) can reason about each one.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace engine {

class AtomicFile {
public:
    // Creates or truncates `path`, writes every byte, flushes it to the device and closes it.
    // On failure `error` holds a one-line reason and the file may be partly written.
    static bool WriteFlushed(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                             std::string& error);

    // Renames `from` over `to` in one step (the old `to` stays until the rename succeeds), then
    // flushes the directory so that the rename itself survives a power loss.
    static bool Replace(const std::filesystem::path& from, const std::filesystem::path& to,
                        std::string& error);

    // Both steps, with `to` + ".tmp" as the temporary file, removed again when a step fails.
    static bool Write(const std::filesystem::path& to, std::span<const std::uint8_t> bytes,
                      std::string& error);

    // Reads a whole file; false (with a reason) when it cannot be opened or is larger than maxBytes.
    static bool ReadAll(const std::filesystem::path& path, std::string& bytes, std::string& error,
                        std::uintmax_t maxBytes = 256u * 1024u * 1024u);
};

}  // namespace engine
