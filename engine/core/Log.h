#pragma once
// The engine's log: info, warning, error and exception, written to stderr. Tests capture what is
// logged with a LogCapture and assert on the exact messages.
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

    // Below this level nothing reaches stderr (captures still see everything).
    static void SetQuiet(bool quiet);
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
