#pragma once
// The menu's header: the player's coins, gold bars and wheelspins, kept up to date every frame
// (a purchase, an unlock's spins or a reward show at once).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace Orrindale::Kestova {

class BalanceHeader : public engine::Component {
    ENGINE_COMPONENT(BalanceHeader)
public:
    engine::Ref<engine::Text> Coins;
    engine::Ref<engine::Text> GoldBars;
    engine::Ref<engine::Text> Spins;

    void Refresh();
    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    std::uint64_t coins_ = ~0ull, goldBars_ = ~0ull, spins_ = ~0ull;
};

}  // namespace Orrindale::Kestova
