#pragma once
// The calling thread's stack as text, one frame per line, for exception reports.
#include <string>

namespace platform {

class StackTrace {
public:
    // Frames above the caller's, skipping `skip` more of the innermost ones.
    static std::string Capture(int skip = 0);
};

}  // namespace platform
