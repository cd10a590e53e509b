#pragma once
// The three trophies a track awards, each once, for reaching its score threshold. 0 means "no
// trophy" where a field of this type is left unset.
#include <cstdint>
#include <string_view>

namespace Orrindale::Kestova {

enum class Trophy : std::uint8_t { None = 0, Bronze = 1, Silver = 2, Gold = 3 };

// "Bronze", "Silver", "Gold", or "None".
std::string_view TrophyName(Trophy trophy);

// How many trophies of each kind a category's tracks hold; Total counts every trophy.
struct TrophyCounts {
    std::uint8_t Bronze = 0;
    std::uint8_t Silver = 0;
    std::uint8_t Gold = 0;
    std::uint8_t Total = 0;

    friend bool operator==(const TrophyCounts&, const TrophyCounts&) = default;
};

}  // namespace Orrindale::Kestova
