#pragma once

namespace Orrindale::Kestova {

// Where a traffic car stands against the borders that move with the player.
enum class TrafficDistance : int {
    None = 0,
    InView = 1,
    OutOfView = 2,
    ForceDespawn = 3,
};

}  // namespace Orrindale::Kestova
