#pragma once
// Follows the profile's DisableAdverts flag (bought "no adverts"): every quarter second of game time
// it switches the advert manager's interstitials off or back on. Rewarded videos, which the player
// asks for, stay available either way.
#include "core/BaseBehaviour.h"
#include "engine/core/Ref.h"

namespace Fennmark::Adverts {
class AdManager;
}

namespace Orrindale::Kestova::Adverts {

class Disabler : public Orrindale::BaseBehaviour {
    ENGINE_COMPONENT(Disabler)
public:
    static constexpr float kCheckSeconds = 0.25f;

    engine::Ref<Fennmark::Adverts::AdManager> Adverts;  // unset: the game's advert manager
    float Timer = 0.0f;

    void Update() override;
    // Once, now: what the quarter-second check does.
    void Check();
};

}  // namespace Orrindale::Kestova::Adverts
