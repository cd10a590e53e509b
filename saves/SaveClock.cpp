#include "saves/SaveClock.h"

#include <chrono>

namespace Orrindale::Kestova::Saves {

namespace {
std::optional<std::int64_t> g_pinned;
}

std::int64_t SaveClock::Now() {
    if (g_pinned) return *g_pinned;
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void SaveClock::Pin(std::optional<std::int64_t> seconds) {
    g_pinned = seconds;
}

}  // namespace Orrindale::Kestova::Saves
