/*
 * Forwards to the engine's WallClock and keeps no state, so a pin set here also reaches code that
 * asks WallClock directly.
 */
#include "core/Timestamp.h"

#include "engine/core/WallClock.h"

namespace Orrindale {

std::int64_t Timestamp::Now() {
    return engine::WallClock::Now();
}

void Timestamp::SetOverride(std::optional<std::int64_t> now) {
    engine::WallClock::Pin(now);
}

}  // namespace Orrindale
