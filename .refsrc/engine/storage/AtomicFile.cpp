/*
 * Writes and reads whole files through POSIX calls and reports failures as text. Write chains
 * WriteFlushed and Replace, and that order matters: the new content must be on the device before
 * the rename makes it visible under the final name.
 */
#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/storage/DataDirectory.h"

namespace engine {

namespace {
// Reads errno, so callers use it before close, which may change the value.
std::string Reason(const char* what, const std::filesystem::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}
}  // namespace

bool AtomicFile::WriteFlushed(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                              std::string& error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Reason("cannot create", path);
        return false;
    }
    std::size_t done = 0;
    // write may accept only part of the data, so the loop continues from what is done; a call
    // interrupted by a signal is simply repeated.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = Reason("cannot write", path);
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        error = Reason("cannot flush", path);
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        error = Reason("cannot close", path);
        return false;
    }
    DataDirectory::Persist();  // the browser's storage is only written by a sync
    return true;
}

bool AtomicFile::Replace(const std::filesystem::path& from, const std::filesystem::path& to,
                         std::string& error) {
    // POSIX rename swaps the name atomically but only within one file system, which is why the
    // temporary file sits beside the target.
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        error = Reason("cannot rename onto", to);
        return false;
    }
    // Without this the rename may still be lost on power failure; the content is safe either way.
    std::filesystem::path dir = to.parent_path();
    // A bare file name such as "a.dat" has an empty parent, meaning the current directory.
    if (dir.empty()) dir = ".";
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failing to open the directory is not an error, as the rename has already happened.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    DataDirectory::Persist();
    return true;
}

bool AtomicFile::Write(const std::filesystem::path& to, std::span<const std::uint8_t> bytes,
                       std::string& error) {
    std::filesystem::path tmp = to;
    tmp += ".tmp";
    if (WriteFlushed(tmp, bytes, error) && Replace(tmp, to, error)) return true;
    // The target is untouched; a half-written temporary file is of no use to anyone.
    std::error_code ignored;
    // The non-throwing overload leaves `error` with the reason for the failed step.
    std::filesystem::remove(tmp, ignored);
    return false;
}

bool AtomicFile::ReadAll(const std::filesystem::path& path, std::string& bytes, std::string& error,
                         std::uintmax_t maxBytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = Reason("cannot open", path);
        return false;
    }
    bytes.clear();
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = Reason("cannot read", path);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        // The size is counted while reading and tested before appending, so `bytes` never grows
        // past maxBytes; a file of exactly that size passes. After a failure here `bytes` holds
        // the part read so far.
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            error = "file too large: " + path.string();
            ::close(fd);
            return false;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

}  // namespace engine
