#pragma once
// The trophies a race earned, in the order awarded (bronze before silver before gold), and what
// they pay together (saturating at the 32-bit range; the profile is credited the full sum).
#include <cstdint>
#include <vector>

#include "meta/results/PendingTrophy.h"

namespace Orrindale::Kestova {

struct PendingTrophies {
    std::uint32_t TotalReward = 0;
    std::vector<PendingTrophy> Items;
};

}  // namespace Orrindale::Kestova
