/*
 * Turns the calling thread's stack, at most 64 frames of it, into text with one line per frame.
 */
#include "platform/StackTrace.h"

#include <execinfo.h>

#include <cstdlib>

namespace platform {

std::string StackTrace::Capture(int skip) {
    void* frames[64];
    int count = ::backtrace(frames, 64);
    char** names = ::backtrace_symbols(frames, count);
    std::string text;
    // Frame 0 is Capture() itself, so `skip` counts from its caller.
    for (int i = 1 + skip; i < count; ++i) {
        if (!text.empty()) text += "\n";
        text += "  at ";
        text += names != nullptr ? names[i] : "?";
    }
    std::free(names);
    return text;
}

}  // namespace platform
