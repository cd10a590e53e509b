/*
 * Grants achievements from the state of the current profile rather than from events. Awake fills
 * whatever was left unset, and destruction runs Award, which goes through the trophies, the
 * categories and the cars in turn and unlocks what each has earned. Without an achievement system
 * or a current profile it does nothing.
 */
#include "ui/achievements/BackAwardAchievements.h"

#include "car/definition/DataCarPreset.h"
#include "meta/unlocks/TrackCategories.h"
#include "meta/unlocks/TrackCategory.h"
#include "meta/unlocks/UnlockSystem.h"
#include "saves/PlayerProfile.h"
#include "saves/Profile.h"

namespace Orrindale::Kestova {

using Saves::PlayerProfile;

void BackAwardAchievements::Awake() {
    BaseBehaviour::Awake();
    if (!Achievements)
        Achievements = engine::Ref<Services::AchievementSystem>(Services::AchievementSystem::Instance());
    if (Categories.empty())
        for (TrackCategory* category : TrackCategories::All()) Categories.emplace_back(category);
    if (Cars.empty())
        for (Data::CarPreset* car : Data::CarPreset::LoadAll()) Cars.emplace_back(car);
}

void BackAwardAchievements::CheckDependencies() {
    IsAssigned(Achievements, "Achievements");
}

void BackAwardAchievements::OnDestroy() {
    Award();
}

void BackAwardAchievements::Award() {
    if (!Achievements || !PlayerProfile::CurrentProfile()) return;
    // One trophy of any grade on any track is enough, so the search stops at the first.
    for (const auto& [track, trophies] : PlayerProfile::CurrentProfile()->Trophies) {
        if (trophies.Bronze || trophies.Silver || trophies.Gold) {
            Achievements->Unlock(Services::AchievementSystem::FIRST_OF_MANY);
            break;
        }
    }
    for (const engine::Ref<TrackCategory>& category : Categories) {
        if (!category) continue;
        if (UnlockSystem::HasUnlockedCategory(*category)) Achievements->Unlock(category->UnlockAchievementId);
        if (UnlockSystem::HasAllGoldTrophies(category.get()))
            Achievements->Unlock(category->AllGoldAchievementId);
    }
    // The range check must come before the narrowing cast: an id of 65537 would become 1 and test
    // another car's ownership.
    for (const engine::Ref<Data::CarPreset>& car : Cars)
        if (car && car->Id() >= 0 && car->Id() <= 0xFFFF &&
            PlayerProfile::HasUnlockedCar(static_cast<std::uint16_t>(car->Id())))
            Achievements->Unlock(car->AchievementId());
}

}  // namespace Orrindale::Kestova
