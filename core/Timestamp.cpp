#include "core/Timestamp.h"

#include <chrono>

namespace Orrindale {

namespace {
std::optional<std::int64_t> g_override;
}

std::int64_t Timestamp::Now() {
    if (g_override) return *g_override;
    using namespace std::chrono;
    return floor<seconds>(system_clock::now()).time_since_epoch().count();
}

void Timestamp::SetOverride(std::optional<std::int64_t> now) {
    g_override = now;
}

}  // namespace Orrindale
