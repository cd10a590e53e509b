#pragma once
// Unix seconds for everything the profile stamps. Tests pin the clock so that files and timers
// are reproducible.
#include <cstdint>
#include <optional>

namespace Orrindale::Kestova::Saves {

class SaveClock {
public:
    static std::int64_t Now();
    static void Pin(std::optional<std::int64_t> seconds);
};

}  // namespace Orrindale::Kestova::Saves
