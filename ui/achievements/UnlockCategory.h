#pragma once
// Unlocks achievements as the career moves on, while enabled: a car unlocked → the car's
// achievement; a track category unlocked → its unlock achievement; a trophy earned on a track → the
// first-trophy achievement, and for a gold that completes the track's category, the category's
// all-gold one. In the main menu and in every track scene.
//
// The channels default to the game's assets (kOnUnlockCarPath ...); the trophy's raiser records
// the trophy in the profile before it dispatches, so the all-gold check sees it.
#include <cstdint>

#include "core/BaseBehaviour.h"
#include "core/events/CarPresetGameEvent.h"
#include "core/events/TrackCategoryEvent.h"
#include "core/events/TrophyEvent.h"
#include "engine/core/Ref.h"
#include "meta/unlocks/Trophy.h"
#include "services/play/AchievementSystem.h"

namespace Orrindale::Kestova {

class UnlockCategory : public Orrindale::BaseBehaviour {
    ENGINE_COMPONENT(UnlockCategory)
public:
    static constexpr const char* kOnUnlockCarPath = "UI/Menus/OnUnlockCar";
    static constexpr const char* kOnUnlockCategoryPath = "UI/Menus/OnUnlockCategory";
    static constexpr const char* kOnTrophyEarnedPath = "Events/OnTrophyEarned";

    engine::Ref<Services::AchievementSystem> Achievements;
    engine::Ref<Events::CarPresetGameEvent> OnUnlockCar;
    engine::Ref<Events::TrackCategoryEvent> OnUnlockCategory;
    engine::Ref<Events::TrophyEvent> OnTrophyEarned;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void CheckDependencies() override;

    void CarUnlocked(Data::CarPreset* car);
    void CategoryUnlocked(TrackCategory* category);
    void TrophyEarned(Trophy trophy, TrackData* track);

private:
    bool subscribed_ = false;
};

}  // namespace Orrindale::Kestova
