#pragma once
// What unlocking hands to the wheelspin (spins granted for a track or category unlock, the car
// leaving the spin's loot table). A service on the engine; until the wheelspin provides it no
// spins are granted and the loot table is left alone.
#include <cstdint>
#include <functional>

namespace Orrindale::Kestova {

namespace Data {
class CarPreset;
}

struct UnlockSeams {
    std::function<std::uint32_t()> TrackUnlockSpins;
    std::function<std::uint32_t()> CategoryUnlockSpins;
    std::function<void(const Data::CarPreset&)> RemoveCarFromLoot;

    // The current engine's (a default one, made on first use).
    static UnlockSeams& Current();
};

}  // namespace Orrindale::Kestova
