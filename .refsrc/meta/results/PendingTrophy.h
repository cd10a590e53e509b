#pragma once
// One trophy a race has just earned, with the coins it pays once.
#include <cstdint>

#include "meta/unlocks/Trophy.h"

namespace Orrindale::Kestova {

struct PendingTrophy {
    Trophy Type = Trophy::None;
    std::uint32_t Reward = 0;
    friend bool operator==(const PendingTrophy&, const PendingTrophy&) = default;
};

}  // namespace Orrindale::Kestova
