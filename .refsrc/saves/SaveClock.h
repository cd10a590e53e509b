#pragma once
// Unix seconds for everything the profile stamps: the engine's WallClock. Tests pin it so that
// files and timers are reproducible; a new engine runs on the wall clock.
#include <cstdint>
#include <optional>

namespace Orrindale::Kestova::Saves {

class SaveClock {
public:
    static std::int64_t Now();
    static void Pin(std::optional<std::int64_t> seconds);
    // to - from, saturated to the i64 range: stored times come from files and may be anything.
    static std::int64_t Elapsed(std::int64_t from, std::int64_t to);
};

}  // namespace Orrindale::Kestova::Saves
