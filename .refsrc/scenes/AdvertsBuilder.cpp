/*
 * Assembles one game object with the advert components and returns it, marked to survive scene
 * loads. The components go on in the order they depend on each other, and their assets are loaded
 * by path.
 */
#include "scenes/AdvertsBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "services/adverts/Disabler.h"
#include "services/adverts/EarlyLoader.h"
#include "services/adverts/library/AdManager.h"
#include "services/adverts/library/RewardedVideoUnit.h"
#include "services/adverts/library/ServiceProvider.h"
#include "services/adverts/library/TestingDevices.h"

namespace kestova::scenes {

// Each call creates another persistent object, so call it once per run.
engine::GameObject& AdvertsBuilder::Build() {
    engine::GameObject& object = engine::GameObject::Create(kObjectName);
    engine::GameObject::DontDestroyOnLoad(object);
    // The provider first: the manager takes its interstitial and video when it wakes.
    auto& provider = object.AddComponent<Fennmark::Adverts::ServiceProvider>();
    provider.testDevices =
        engine::Resources::Load<Fennmark::Adverts::TestingDevices>("Adverts/TestingDevices");
    object.AddComponent<Fennmark::Adverts::AdManager>();
    object.AddComponent<Orrindale::Kestova::Adverts::Disabler>();
    // AdUnit is filled right after the component is added, before Build returns.
    object.AddComponent<Orrindale::Kestova::Adverts::EarlyLoader>().AdUnit =
        engine::Resources::Load<Fennmark::Adverts::RewardedVideoUnit>(kEarlyUnit);
    return object;
}

}  // namespace kestova::scenes
