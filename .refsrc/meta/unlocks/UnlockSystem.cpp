/*
 * Answers what the player has earned, unlocked or may unlock, and carries out the unlocks. The
 * queries build on HasEarnedTrophy and the HasUnlocked checks, which read PlayerProfile on each
 * call, so a change shows in the next answer. An unlock first tests its conditions, then changes
 * the profile, saves it and reports the event, in that order. Spins and the loot table are reached
 * through the UnlockSeams hooks, which may be unset.
 */
#include "meta/unlocks/UnlockSystem.h"

#include <algorithm>
#include <memory>
#include <string>

#include "car/definition/DataCarPreset.h"
#include "core/events/CarPresetGameEvent.h"
#include "engine/core/SceneManager.h"
#include "meta/unlocks/CarTiers.h"
#include "meta/unlocks/CarUnlockCondition.h"
#include "meta/unlocks/CategoryTier.h"
#include "meta/unlocks/TrackCategories.h"
#include "meta/unlocks/TrackCategory.h"
#include "meta/unlocks/UnlockSeams.h"
#include "road/TrackData.h"
#include "saves/PlayerProfile.h"
#include "saves/SaveSystem.h"
#include "services/Analytics.h"

namespace Orrindale::Kestova {

namespace {

using Saves::PlayerProfile;

// Profile ids are 16 bits wide, so both overloads clamp instead of wrapping: -1 becomes 0 and
// 70000 becomes 65535. Definitions need ids from 0 to 65535 to keep separate profile entries.
std::uint16_t ProfileId(int id) {
    return static_cast<std::uint16_t>(std::clamp(id, 0, 65535));
}

std::uint16_t ProfileId(std::uint32_t id) {
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(id, 65535));
}

// Drops empty references, so callers can dereference each returned pointer without a check. The
// order of the category's list is kept, which NextUnlockable relies on.
std::vector<TrackData*> TracksOf(const TrackCategory& category) {
    std::vector<TrackData*> tracks;
    for (const auto& track : category.Tracks)
        if (track) tracks.push_back(track.get());
    return tracks;
}

// An unset hook grants 0 spins, so unlocking works without a wheelspin.
std::uint32_t Spins(const std::function<std::uint32_t()>& grant) {
    return grant ? grant() : 0;
}

}  // namespace

// A null track counts as earned because callers pass PreviousTrack directly, and the first track
// of a chain has none. For a real track, a missing record or Trophy::None gives false.
bool UnlockSystem::HasEarnedTrophy(const TrackData* track, Trophy trophy) {
    if (track == nullptr) return true;
    const Saves::ProfileTrophies* record = PlayerProfile::FindTrophies(ProfileId(track->Id));
    if (record == nullptr) return false;
    switch (trophy) {
        case Trophy::Bronze:
            return record->Bronze;
        case Trophy::Silver:
            return record->Silver;
        case Trophy::Gold:
            return record->Gold;
        case Trophy::None:
            break;
    }
    return false;
}

// A null category leaves `count` as the caller passed it; otherwise it is reset before counting.
// Total adds up trophies, not tracks: two tracks with bronze, one of them with silver too, give
// Bronze 2, Silver 1, Total 3.
void UnlockSystem::CountTrophies(const TrackCategory* category, TrophyCounts& count) {
    if (category == nullptr) return;
    count = {};
    for (const TrackData* track : TracksOf(*category)) {
        if (HasEarnedTrophy(track, Trophy::Bronze)) ++count.Bronze, ++count.Total;
        if (HasEarnedTrophy(track, Trophy::Silver)) ++count.Silver, ++count.Total;
        if (HasEarnedTrophy(track, Trophy::Gold)) ++count.Gold, ++count.Total;
    }
}

int UnlockSystem::CountTrophies(const TrackCategory* category, Trophy trophy) {
    if (category == nullptr) return 0;
    int count = 0;
    for (const TrackData* track : TracksOf(*category))
        if (HasEarnedTrophy(track, trophy)) ++count;
    return count;
}

// A category without tracks answers true, since no track lacks its gold; a null category answers
// false.
bool UnlockSystem::HasAllGoldTrophies(const TrackCategory* category) {
    if (category == nullptr) return false;
    const std::vector<TrackData*> tracks = TracksOf(*category);
    return std::all_of(tracks.begin(), tracks.end(),
                       [](const TrackData* track) { return HasEarnedTrophy(track, Trophy::Gold); });
}

bool UnlockSystem::HasUnlockedTrack(const TrackData& track) {
    return track.IsFree || PlayerProfile::HasUnlockedTrack(ProfileId(track.Id));
}

// A track without a previous one is eligible at once, through the null case of HasEarnedTrophy.
bool UnlockSystem::IsTrackEligeble(const TrackData& track) {
    return HasEarnedTrophy(track.PreviousTrack.get(), Trophy::Bronze);
}

int UnlockSystem::UnlockedTracks(const TrackCategory& category) {
    const std::vector<TrackData*> tracks = TracksOf(category);
    return static_cast<int>(std::count_if(tracks.begin(), tracks.end(),
                                          [](const TrackData* track) { return HasUnlockedTrack(*track); }));
}

bool UnlockSystem::HasUnlockedCategory(const TrackCategory& category) {
    return category.IsFree || PlayerProfile::HasUnlockedTrackCategory(ProfileId(category.Id));
}

// Both thresholds apply to the previous category together. With 3 bronzes and 5 trophies required,
// 3 bronzes and 1 silver make a Total of 4 and are not enough. A free category is eligible
// whatever the counts.
bool UnlockSystem::IsCategoryEligeble(const TrackCategory* category) {
    if (category == nullptr) return true;
    TrophyCounts count;
    CountTrophies(category->PreviousCategory.get(), count);
    if (count.Bronze >= category->RequiredBronzeTrophies && count.Total >= category->RequiredTotalTrophies)
        return true;
    return category->IsFree;
}

TrackCategory* UnlockSystem::CurrentCategory() {
    TrackCategory* current = nullptr;
    for (TrackCategory* category : TrackCategories::All()) {
        // Stops at the first locked category, so one unlocked beyond a gap is not taken as
        // current.
        if (!HasUnlockedCategory(*category)) break;
        current = category;
    }
    return current;
}

bool UnlockSystem::HasUnlockedCar(const Data::CarPreset& car) {
    if (PlayerProfile::HasUnlockedCar(ProfileId(car.m_Id))) return true;
    return car.Unlock.Kind == "Free";
}

// No UnlockableAt means eligible from the start. Otherwise one unlocked category whose tier has
// that name is enough; it need not be the current category.
bool UnlockSystem::IsCarEligeble(const Data::CarPreset& car) {
    if (car.UnlockableAt.empty()) return true;
    // The list is held in a local so that rbegin and rend belong to the same vector.
    const std::vector<TrackCategory*> categories = TrackCategories::All();
    for (auto it = categories.rbegin(); it != categories.rend(); ++it) {
        const TrackCategory& category = **it;
        if (HasUnlockedCategory(category) && category.Tier && category.Tier->name() == car.UnlockableAt)
            return true;
    }
    return false;
}

// One unlocked car in one of the allowed car tiers is enough. Empty references are skipped at both
// levels, and a tier that allows no cars answers false.
bool UnlockSystem::HasCarForTier(const CategoryTier& tier) {
    CarTiers::Install();
    for (const auto& carTier : tier.AllowedCars) {
        if (!carTier) continue;
        for (const Data::CarPreset* car : carTier->Cars)
            if (car && HasUnlockedCar(*car)) return true;
    }
    return false;
}

// Walks the categories in order and returns the first locked thing: the category itself, or else
// the first locked track inside an unlocked one. A locked category is therefore offered only after
// the tracks of those before it are all unlocked. Returns nullopt when nothing is locked.
std::optional<Unlockable> UnlockSystem::NextUnlockable() {
    for (TrackCategory* category : TrackCategories::All()) {
        if (!HasUnlockedCategory(*category)) {
            Unlockable next;
            next.Category = category;
            // Only the previous category decides what is still missing; the category's own
            // requirement counts play no part here.
            const TrackCategory* previous = category->PreviousCategory.get();
            if (previous == nullptr) return next;
            const std::vector<TrackData*> tracks = TracksOf(*previous);
            // Takes the lowest trophy that some track still lacks and lists only the tracks
            // lacking it. If three tracks all have bronze and only the second lacks silver, the
            // result is Silver with that one track, even when golds are missing too. With every
            // trophy earned, Missing stays empty and Trophy stays None.
            for (Trophy trophy : {Trophy::Bronze, Trophy::Silver, Trophy::Gold}) {
                for (TrackData* track : tracks)
                    if (!HasEarnedTrophy(track, trophy)) next.Missing.push_back(track);
                if (!next.Missing.empty()) {
                    next.Trophy = trophy;
                    break;
                }
            }
            return next;
        }
        for (TrackData* track : TracksOf(*category)) {
            if (HasUnlockedTrack(*track)) continue;
            Unlockable next;
            next.Track = track;
            next.Trophy = Trophy::Bronze;
            // Added without checking its bronze, so Missing has one entry here even when the track
            // is already eligible and waits only to be unlocked.
            next.Missing.push_back(track->PreviousTrack.get());
            return next;
        }
    }
    return std::nullopt;
}

// Repeated calls are harmless: once the track is listed, the first line refuses and no more spins
// are granted. The entry and the spins are both in the profile before the single save.
bool UnlockSystem::UnlockTrack(const TrackData& track) {
    if (!IsTrackEligeble(track) || HasUnlockedTrack(track)) return false;
    PlayerProfile::AddUnlockedTrack(ProfileId(track.Id));
    PlayerProfile::Spins() += Spins(UnlockSeams::Current().TrackUnlockSpins);
    Saves::SaveSystem::Save();
    Services::Analytics::Send(
        "UnlockTrack",
        Services::EventParameters{
            {"Id", track.Id}, {"Name", track.Scene}, {"Type", engine::SceneManager::activeSceneName()}});
    return true;
}

bool UnlockSystem::UnlockTrackCategory(const TrackCategory& category) {
    if (!IsCategoryEligeble(&category) || HasUnlockedCategory(category)) return false;
    // Must be read before the profile entry is added, because CurrentCategory would then already
    // see the new category and the tier comparison below would find no change.
    const TrackCategory* before = CurrentCategory();
    PlayerProfile::AddUnlockedTrackCategory(ProfileId(category.Id));
    PlayerProfile::Spins() += Spins(UnlockSeams::Current().CategoryUnlockSpins);
    Saves::SaveSystem::Save();
    Services::Analytics::Send(
        "UnlockTrackCategory",
        Services::EventParameters{
            {"Id", category.Id}, {"Name", category.Name}, {"Type", engine::SceneManager::activeSceneName()}});
    // With no current category the old tier is null, so a first category that has a tier reports
    // it. Two neighbouring categories sharing one tier send no tier event.
    const CategoryTier* oldTier = before ? before->Tier.get() : nullptr;
    const CategoryTier* newTier = category.Tier.get();
    if (oldTier != newTier && newTier != nullptr) {
        Services::Analytics::Send(
            "UnlockCategoryTier",
            Services::EventParameters{{"Id", static_cast<unsigned>(newTier->Id)},
                                      {"Name", newTier->Title},
                                      {"Coins", RoundToMultiple(PlayerProfile::Coins(), 100)},
                                      {"GoldBars", RoundToMultiple(PlayerProfile::GoldBars(), 5)},
                                      {"Wheelspins", PlayerProfile::TotalSpinsUsed()}});
    }
    return true;
}

bool UnlockSystem::UnlockCar(Data::CarPreset& car, const Events::CarPresetGameEvent* unlocked) {
    if (HasUnlockedCar(car)) return false;
    const std::unique_ptr<CarUnlockCondition> condition =
        CarUnlockCondition::From(car.Unlock, car.m_CarCaption);
    // The order matters: OnUnlock takes the payment, so it runs only after Check has passed, and
    // the profile is touched only after OnUnlock succeeds.
    if (!condition || !condition->Check() || !condition->OnUnlock()) return false;
    PlayerProfile::LastCarId() = ProfileId(car.m_Id);
    PlayerProfile::AddUnlockedCar(ProfileId(car.m_Id));
    if (const auto& remove = UnlockSeams::Current().RemoveCarFromLoot) remove(car);
    Saves::SaveSystem::Save();
    Services::Analytics::Send(
        "UnlockCar",
        Services::EventParameters{
            {"Id", car.m_Id}, {"Name", car.m_CarCaption}, {"Type", std::string(condition->Type())}});
    // Dispatched last, so listeners find the car already in the profile and the save already
    // requested.
    if (unlocked) unlocked->Dispatch(&car);
    return true;
}

std::uint64_t UnlockSystem::RoundToMultiple(std::uint64_t value, std::uint64_t step) {
    if (step == 0) return value;
    const std::uint64_t quotient = value / step;
    const std::uint64_t rest = value % step;
    std::uint64_t rounded = quotient;
    // Rounds up past the half, and at exactly the half only from an odd quotient. With step 100,
    // 250 has quotient 2 and stays at 200, while 350 has quotient 3 and goes to 400. A step of 0
    // returned the value unchanged above.
    if (rest * 2 > step || (rest * 2 == step && quotient % 2 == 1)) ++rounded;
    if (rounded > UINT64_MAX / step) return (UINT64_MAX / step) * step;  // saturates, never wraps
    return rounded * step;
}

}  // namespace Orrindale::Kestova
