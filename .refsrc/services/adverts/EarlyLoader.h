#pragma once
// Requests one rewarded video for its unit when it starts, so that an advert can be loading before
// any screen's preloader asks.
#include "core/BaseBehaviour.h"
#include "engine/core/Ref.h"

namespace Fennmark::Adverts {
class AdManager;
class RewardedVideoUnit;
}  // namespace Fennmark::Adverts

namespace Orrindale::Kestova::Adverts {

class EarlyLoader : public Orrindale::BaseBehaviour {
    ENGINE_COMPONENT(EarlyLoader)
public:
    const Fennmark::Adverts::RewardedVideoUnit* AdUnit = nullptr;
    engine::Ref<Fennmark::Adverts::AdManager> Adverts;  // unset: the game's advert manager

    void Start() override;
};

}  // namespace Orrindale::Kestova::Adverts
