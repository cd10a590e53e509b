#pragma once
// The career's progression rules over the track, category and car definitions and the current
// profile. Stateless: every operation reads the profile as it stands.
//
//   - A track gives each trophy once; a bronze on a track makes the next track of its chain
//     eligible, and the previous category's trophies make a category eligible.
//   - Eligible is not unlocked: the player unlocks an eligible item with one press in the menus,
//     which grants wheelspins and saves.
//   - A category's tier says which car tiers may race in it and which cars become eligible to buy.
//
// Unlocking something already unlocked (a free item too) does nothing and answers false: no
// second profile entry, no spins, no save, no event. A car whose price the player cannot pay
// stays locked and costs nothing.
#include <cstdint>
#include <optional>
#include <vector>

#include "meta/unlocks/Trophy.h"
#include "meta/unlocks/Unlockable.h"

namespace Orrindale::Kestova {

namespace Data {
class CarPreset;
}
namespace Events {
class CarPresetGameEvent;
}
class CategoryTier;
class TrackCategory;
class TrackData;

class UnlockSystem {
public:
    // True for no track; else whether the profile's record of the track holds that trophy.
    static bool HasEarnedTrophy(const TrackData* track, Trophy trophy);
    static void CountTrophies(const TrackCategory* category, TrophyCounts& count);
    static int CountTrophies(const TrackCategory* category, Trophy trophy);
    static bool HasAllGoldTrophies(const TrackCategory* category);

    static bool HasUnlockedTrack(const TrackData& track);
    static bool IsTrackEligeble(const TrackData& track);
    static int UnlockedTracks(const TrackCategory& category);
    static bool HasUnlockedCategory(const TrackCategory& category);
    static bool IsCategoryEligeble(const TrackCategory* category);
    // The last category of the unbroken run of unlocked ones from the first; null when the first
    // is locked.
    static TrackCategory* CurrentCategory();

    static bool HasUnlockedCar(const Data::CarPreset& car);
    static bool IsCarEligeble(const Data::CarPreset& car);
    static bool HasCarForTier(const CategoryTier& tier);

    static std::optional<Unlockable> NextUnlockable();

    static bool UnlockTrack(const TrackData& track);
    static bool UnlockTrackCategory(const TrackCategory& category);
    // The car screen's unlock: pays the condition's price, makes the car the last one, lists it,
    // takes it out of the wheelspin's loot, saves, reports "UnlockCar" and announces it on
    // `unlocked` (when given). False, changing nothing, when the car is unlocked already, has no
    // condition, or the condition is not met.
    static bool UnlockCar(Data::CarPreset& car, const Events::CarPresetGameEvent* unlocked = nullptr);

    // A whole number rounded to the nearest multiple of `step`, halves to the even multiple.
    static std::uint64_t RoundToMultiple(std::uint64_t value, std::uint64_t step);
};

}  // namespace Orrindale::Kestova
