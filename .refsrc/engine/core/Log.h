#pragma once
// The engine's log: info, warning, error and exception, written to stderr and, once one is opened,
// to a log file. The console can be kept to the entries a player needs (SetConsoleLevel) while the
// file gets everything. Tests capture what is logged with a LogCapture and assert on the exact
// messages.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Info, Warning, Error, Exception };

struct LogEntry {
    LogType type;
    std::string message;
};

class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    // An exception report: the message and, where known, a stack trace.
    static void Exception(std::string_view message, std::string_view stackTrace = {});

    static void Write(LogType type, std::string_view message);

    // Nothing reaches stderr (captures and the file still see everything).
    static void SetQuiet(bool quiet);
    // Entries below `minimum` reach only the file (and captures). Everything by default.
    static void SetConsoleLevel(LogType minimum);
    // From now on every entry is also appended to `path`, which starts empty; the previous run's
    // file is kept as `path` + ".1". The entries logged before, kept in memory while no file was
    // open (up to kPendingEntries), are written first. False when the file cannot be opened.
    static bool OpenFile(const std::filesystem::path& path);
    static void CloseFile();
    static constexpr std::size_t kPendingEntries = 256;
};

// While alive, every logged entry is also recorded here. Captures nest; the innermost one and
// every outer one see the entries.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries_; }
    std::vector<std::string> Messages(LogType type) const;
    bool Contains(LogType type, std::string_view message) const;
    void Clear() { entries_.clear(); }

private:
    friend class Log;
    std::vector<LogEntry> entries_;
    LogCapture* outer_ = nullptr;
};

}  // namespace engine
