#pragma once
// Runs as the main menu scene starts, before the window controller opens its first screen: a
// category left in the profile (LastCategoryId, set when a race steers the next visit to the
// track screen) is handed to the track screen, announced as the chosen category so the car
// screen's tier filter knows it too, and cleared.
#include "core/events/TrackCategoryEvent.h"
#include "engine/core/AssetReference.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Orrindale::Kestova {

class SelectTrackMenuUI;

class InitMainMenu : public engine::Component {
    ENGINE_COMPONENT(InitMainMenu)
public:
    engine::Ref<SelectTrackMenuUI> TrackMenu;
    engine::AssetReference<Events::TrackCategoryEvent> OnSelectCategory;

    void Start() override;
};

}  // namespace Orrindale::Kestova
