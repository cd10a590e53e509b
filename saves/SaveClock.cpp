#include "saves/SaveClock.h"

#include <chrono>
#include <limits>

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

std::int64_t SaveClock::Elapsed(std::int64_t from, std::int64_t to) {
    std::int64_t result;
    if (!__builtin_sub_overflow(to, from, &result)) return result;
    return to > from ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

}  // namespace Orrindale::Kestova::Saves
