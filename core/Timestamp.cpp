#include "core/Timestamp.h"

#include <chrono>

#include "engine/core/Engine.h"

namespace Orrindale {

namespace {
// The engine's: a new engine (and code with no engine) runs on the wall clock.
struct Override {
    std::optional<std::int64_t> now;
};
}  // namespace

std::int64_t Timestamp::Now() {
    if (const Override* o = engine::FindService<Override>(); o && o->now) return *o->now;
    using namespace std::chrono;
    return floor<seconds>(system_clock::now()).time_since_epoch().count();
}

void Timestamp::SetOverride(std::optional<std::int64_t> now) {
    engine::Engine::Current().Services().Get<Override>().now = now;
}

}  // namespace Orrindale
