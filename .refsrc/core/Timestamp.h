#pragma once
// Wall-clock time as whole seconds since 1970-01-01 00:00:00 UTC (signed 64-bit), independent of
// the device's time zone: the engine's WallClock. Every persisted time of the profile uses it.
#include <cstdint>
#include <optional>

namespace Orrindale {

class Timestamp {
public:
    static std::int64_t Now();

    // Pins the engine's WallClock at a value until cleared with nullopt (a new engine runs on the
    // wall clock), so that timers that span days can be tested (and demonstrated) without
    // waiting.
    static void SetOverride(std::optional<std::int64_t> now);
};

}  // namespace Orrindale
