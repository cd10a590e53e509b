/*
 * Turns three game events into achievement unlocks as they happen. Awake fills the unset
 * references, OnEnable adds a listener to each event and OnDisable takes them off again; in
 * between, the handlers call the achievement system. Awake has to run before OnEnable, since an
 * event still unset at that point gets no listener.
 */
#include "ui/achievements/UnlockCategory.h"

#include "car/definition/DataCarPreset.h"
#include "engine/core/Resources.h"
#include "meta/unlocks/TrackCategory.h"
#include "meta/unlocks/Trophy.h"
#include "meta/unlocks/UnlockSystem.h"
#include "road/TrackData.h"

namespace Orrindale::Kestova {

void UnlockCategory::Awake() {
    BaseBehaviour::Awake();
    if (!Achievements)
        Achievements = engine::Ref<Services::AchievementSystem>(Services::AchievementSystem::Instance());
    if (!OnUnlockCar)
        OnUnlockCar = engine::Ref<Events::CarPresetGameEvent>(
            engine::Resources::Load<Events::CarPresetGameEvent>(kOnUnlockCarPath));
    if (!OnUnlockCategory)
        OnUnlockCategory = engine::Ref<Events::TrackCategoryEvent>(
            engine::Resources::Load<Events::TrackCategoryEvent>(kOnUnlockCategoryPath));
    if (!OnTrophyEarned)
        OnTrophyEarned = engine::Ref<Events::TrophyEvent>(
            engine::Resources::Load<Events::TrophyEvent>(kOnTrophyEarnedPath));
}

void UnlockCategory::CheckDependencies() {
    IsAssigned(Achievements, "Achievements");
    IsAssigned(OnUnlockCar, "OnUnlockCar");
    IsAssigned(OnUnlockCategory, "OnUnlockCategory");
    IsAssigned(OnTrophyEarned, "OnTrophyEarned");
}

void UnlockCategory::OnEnable() {
    // The flag keeps a second enable from adding the listeners again. It is set even when an event
    // is null, so one assigned later is not heard until the component is disabled and enabled
    // again.
    if (subscribed_) return;
    subscribed_ = true;
    if (OnUnlockCar)
        OnUnlockCar->AddListener(this, engine::CallbackOp("CarUnlocked"),
                                 [this](Data::CarPreset* car) { CarUnlocked(car); });
    if (OnUnlockCategory)
        OnUnlockCategory->AddListener(this, engine::CallbackOp("CategoryUnlocked"),
                                      [this](TrackCategory* category) { CategoryUnlocked(category); });
    if (OnTrophyEarned)
        OnTrophyEarned->AddListener(this, engine::CallbackOp("TrophyEarned"),
                                    [this](std::uint8_t trophy, TrackData* track) {
                                        TrophyEarned(static_cast<Trophy>(trophy), track);
                                    });
}

void UnlockCategory::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    // Removal names the same owner and callback as AddListener did and acts on the event held now,
    // so the references must not be swapped while enabled. The listeners capture `this` and must
    // be gone before the component is.
    if (OnUnlockCar) OnUnlockCar->RemoveListener(this, engine::CallbackOp("CarUnlocked"));
    if (OnUnlockCategory) OnUnlockCategory->RemoveListener(this, engine::CallbackOp("CategoryUnlocked"));
    if (OnTrophyEarned) OnTrophyEarned->RemoveListener(this, engine::CallbackOp("TrophyEarned"));
}

void UnlockCategory::CarUnlocked(Data::CarPreset* car) {
    if (car != nullptr && Achievements) Achievements->Unlock(car->AchievementId());
}

void UnlockCategory::CategoryUnlocked(TrackCategory* category) {
    if (category != nullptr && Achievements) Achievements->Unlock(category->UnlockAchievementId);
}

void UnlockCategory::TrophyEarned(Trophy trophy, TrackData* track) {
    if (!Achievements) return;
    Achievements->Unlock(Services::AchievementSystem::FIRST_OF_MANY);
    // A silver trophy stops here with just the first-trophy achievement; gold goes on to the
    // track's category, because only a gold can complete an all-gold set.
    if (trophy != Trophy::Gold || track == nullptr) return;
    const TrackCategory* category = track->Category.get();
    if (category != nullptr && UnlockSystem::HasAllGoldTrophies(category))
        Achievements->Unlock(category->AllGoldAchievementId);
}

}  // namespace Orrindale::Kestova
