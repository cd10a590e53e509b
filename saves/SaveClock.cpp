/*
 * Gives the time in Unix seconds, from the pinned value when the engine holds one and from the
 * system clock otherwise, and subtracts two times without overflowing.
 */
#include "saves/SaveClock.h"

#include <chrono>
#include <limits>

#include "engine/core/Engine.h"

namespace Orrindale::Kestova::Saves {

namespace {
// The engine's: a new engine (and code with no engine) runs on the wall clock.
struct Pinned {
    std::optional<std::int64_t> seconds;
};
}  // namespace

std::int64_t SaveClock::Now() {
    if (const Pinned* pinned = engine::FindService<Pinned>(); pinned && pinned->seconds)
        return *pinned->seconds;
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void SaveClock::Pin(std::optional<std::int64_t> seconds) {
    engine::Engine::Current().Services().Get<Pinned>().seconds = seconds;
}

std::int64_t SaveClock::Elapsed(std::int64_t from, std::int64_t to) {
    std::int64_t result;
    if (!__builtin_sub_overflow(to, from, &result)) return result;
    // The true difference does not fit 64 bits, so it is clamped: from -2 to the i64 maximum gives
    // the maximum, and the other way round the minimum.
    return to > from ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

}  // namespace Orrindale::Kestova::Saves
