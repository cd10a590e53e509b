#include "platform/StackTrace.h"

#ifndef __EMSCRIPTEN__
#include <execinfo.h>
#endif

#include <cstdlib>

namespace platform {

std::string StackTrace::Capture(int skip) {
#ifdef __EMSCRIPTEN__
    // The browser's console shows the JavaScript stack of an exception; wasm has no backtrace().
    (void)skip;
    return {};
#else
    void* frames[64];
    int count = ::backtrace(frames, 64);
    char** names = ::backtrace_symbols(frames, count);
    std::string text;
    for (int i = 1 + skip; i < count; ++i) {
        if (!text.empty()) text += "\n";
        text += "  at ";
        text += names != nullptr ? names[i] : "?";
    }
    std::free(names);
    return text;
#endif
}

}  // namespace platform
