/*
 * Asks the manager's rewardedVideo directly in Start, after the manager's Awake has filled it in;
 * with no manager, unit or video it does nothing and does not retry.
 */
#include "services/adverts/EarlyLoader.h"

#include "engine/core/Engine.h"
#include "services/adverts/library/AdManager.h"
#include "services/adverts/library/RewardedVideo.h"

namespace Orrindale::Kestova::Adverts {

void EarlyLoader::Start() {
    if (!Adverts)
        Adverts =
            engine::Ref<Fennmark::Adverts::AdManager>(engine::FindService<Fennmark::Adverts::AdManager>());
    if (!Adverts || AdUnit == nullptr || !Adverts->rewardedVideo) return;
    Adverts->rewardedVideo->LoadAd(*AdUnit);
}

}  // namespace Orrindale::Kestova::Adverts
