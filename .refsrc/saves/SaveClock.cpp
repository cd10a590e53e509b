/*
 * Passes the save code's clock calls on to the engine's WallClock and computes time differences
 * that clamp at the limits.
 */
#include "saves/SaveClock.h"

#include <limits>

#include "engine/core/WallClock.h"

namespace Orrindale::Kestova::Saves {

std::int64_t SaveClock::Now() {
    return engine::WallClock::Now();
}

void SaveClock::Pin(std::optional<std::int64_t> seconds) {
    engine::WallClock::Pin(seconds);
}

std::int64_t SaveClock::Elapsed(std::int64_t from, std::int64_t to) {
    std::int64_t result;
    if (!__builtin_sub_overflow(to, from, &result)) return result;
    // Subtraction overflows just when the signs differ, so the larger operand tells the direction.
    return to > from ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

}  // namespace Orrindale::Kestova::Saves
