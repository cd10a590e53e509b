/*
 * Records log entries in the live captures, or prints them to stderr when there is none and quiet
 * mode is off. The captures form a stack linked through outer_ with g_capture as its head, and
 * Write walks it from the innermost outwards, giving each its own copy.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
LogCapture* g_capture = nullptr;
bool g_quiet = false;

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
    // Message and trace become one entry, so LogCapture::Contains finds the bare message only when
    // no trace was given.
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
    for (LogCapture* c = g_capture; c != nullptr; c = c->outer_)
        c->entries_.push_back({type, std::string(message)});
    if (g_quiet || g_capture != nullptr) return;
    // A string_view need not end in a zero byte, so its length is passed as the precision, which
    // must be an int.
    std::fprintf(stderr, "[%s] %.*s\n", Prefix(type), static_cast<int>(message.size()), message.data());
}

void Log::SetQuiet(bool quiet) {
    g_quiet = quiet;
}

LogCapture::LogCapture() : outer_(g_capture) {
    g_capture = this;
}
LogCapture::~LogCapture() {
    // Captures must end in reverse order of creation, as nested locals do, for the head to stay
    // right.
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
