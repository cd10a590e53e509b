/*
 * Routes an entry one of two ways. While a LogCapture is alive it goes into the captures alone;
 * otherwise it goes to the file, or to a memory queue when none is open, and then to stderr if the
 * console settings let it through. Opening a file drains the queue into it, and closing it starts
 * queueing again.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <deque>
#include <system_error>

namespace engine {

namespace {
LogCapture* g_capture = nullptr;
bool g_quiet = false;
LogType g_consoleLevel = LogType::Info;
std::FILE* g_file = nullptr;
// What was logged before a file was opened, so the file tells the whole run.
std::deque<LogEntry> g_pending;
bool g_pendingOverflowed = false;

const char* Prefix(LogType type) {
    switch (type) {
        case LogType::Info:
            return "info";
        case LogType::Warning:
            return "warning";
        case LogType::Error:
            return "error";
        case LogType::Exception:
            return "exception";
    }
    return "log";
}
}  // namespace

void Log::Info(std::string_view message) {
    Write(LogType::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogType::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogType::Error, message);
}

void Log::Exception(std::string_view message, std::string_view stackTrace) {
    if (stackTrace.empty()) {
        Write(LogType::Exception, message);
        return;
    }
    std::string text(message);
    text += "\n";
    text += stackTrace;
    Write(LogType::Exception, text);
}

void Log::Write(LogType type, std::string_view message) {
    // Walks from the innermost capture outwards, so two nested captures each store their own copy.
    for (LogCapture* c = g_capture; c != nullptr; c = c->outer_)
        c->entries_.push_back({type, std::string(message)});
    if (g_capture != nullptr) return;
    if (g_file != nullptr) {
        // The precision bounds the print, since a string_view need not end in a null character.
        std::fprintf(g_file, "[%s] %.*s\n", Prefix(type), static_cast<int>(message.size()), message.data());
        std::fflush(g_file);
    } else if (g_pending.size() < kPendingEntries) {
        g_pending.push_back({type, std::string(message)});
    } else {
        // Reached from the 257th queued entry on: the oldest 256 stay, newer ones are lost, and
        // OpenFile reports the loss with one line.
        g_pendingOverflowed = true;
    }
    // Relies on the declaration order of LogType: with Warning as the minimum, Info stops here
    // while Error and Exception pass.
    if (g_quiet || type < g_consoleLevel) return;
    std::fprintf(stderr, "[%s] %.*s\n", Prefix(type), static_cast<int>(message.size()), message.data());
}

void Log::SetQuiet(bool quiet) {
    g_quiet = quiet;
}

void Log::SetConsoleLevel(LogType minimum) {
    g_consoleLevel = minimum;
}

bool Log::OpenFile(const std::filesystem::path& path) {
    // Comes before the rename, so reopening the same path moves aside a file that is already
    // flushed and closed.
    CloseFile();
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) {
        std::filesystem::path previous = path;
        previous += ".1";
        std::filesystem::rename(path, previous, ec);
    }
    g_file = std::fopen(path.c_str(), "w");
    // The queue is still intact here, so a later successful open writes it.
    if (g_file == nullptr) return false;
    for (const LogEntry& e : g_pending) std::fprintf(g_file, "[%s] %s\n", Prefix(e.type), e.message.c_str());
    if (g_pendingOverflowed) std::fprintf(g_file, "[warning] (earlier entries of this run were dropped)\n");
    g_pending.clear();
    g_pendingOverflowed = false;
    std::fflush(g_file);
    return true;
}

void Log::CloseFile() {
    if (g_file != nullptr) std::fclose(g_file);
    g_file = nullptr;
}

LogCapture::LogCapture() : outer_(g_capture) {
    g_capture = this;
}
// Captures must end in reverse order of creation, because each restores the one that was current
// when it began.
LogCapture::~LogCapture() {
    g_capture = outer_;
}

std::vector<std::string> LogCapture::Messages(LogType type) const {
    std::vector<std::string> out;
    for (const LogEntry& e : entries_)
        if (e.type == type) out.push_back(e.message);
    return out;
}

bool LogCapture::Contains(LogType type, std::string_view message) const {
    for (const LogEntry& e : entries_)
        if (e.type == type && e.message == message) return true;
    return false;
}

}  // namespace engine
