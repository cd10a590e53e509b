#pragma once
// The shop's rewarded-advert hub: the same as AdvertsProvider, under the shop's own name.
#include "services/adverts/ui/AdvertsProvider.h"

namespace Orrindale::Kestova::UI {

class ShopAdvertProvider : public AdvertsProvider {
    ENGINE_COMPONENT(ShopAdvertProvider)
};

}  // namespace Orrindale::Kestova::UI
