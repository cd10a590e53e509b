/*
 * Answers queries about the current profile and changes it in memory, while the tutorial and
 * tracker flags are also kept in the settings store. The profile is dereferenced without a null
 * check, so SetCurrentProfile must have received one first. Track aggregates are cached on first
 * request and then updated together with the per-car entries. Entries held by unique_ptr keep
 * their address when their list grows, so references handed out stay valid until the entry is
 * removed or the profile goes away.
 */
#include "saves/PlayerProfile.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/storage/SettingsStore.h"
#include "saves/SaveClock.h"

namespace Orrindale::Kestova::Saves {

PlayerProfile::State& PlayerProfile::S() {
    return engine::Engine::Current().Services().Get<State>();
}

namespace {
constexpr const char* kTutorialsKey = "Tutorials";
constexpr const char* kTrackersKey = "Trackers";
constexpr const char* kLastPlayTimeKey = "Tracker.PlayTime.Last";
}  // namespace

void PlayerProfile::SetCurrentProfile(std::shared_ptr<Profile> profile) {
    S().current = std::move(profile);
    // The cached aggregates were computed from the previous profile's records and would otherwise
    // answer for the new one.
    S().trackRecords.clear();
    // A null profile has no flags to fill, but the listeners are still told. They run last, so
    // they see the emptied cache and the loaded flags.
    if (S().current) LoadTutorials();
    S().onProfileChange.Invoke();
}

void PlayerProfile::SetSettingsStore(engine::SettingsStore* store) {
    S().settings = store;
}

engine::SettingsStore& PlayerProfile::Settings() {
    return S().settings != nullptr ? *S().settings : engine::SettingsStore::Default();
}

void PlayerProfile::LoadTutorials() {
    S().current->Tutorials = ProfileTutorials::FromBits(Settings().GetInt(kTutorialsKey, 0));
}

void PlayerProfile::SaveTutorials() {
    Settings().SetInt(kTutorialsKey, S().current->Tutorials.ToBits());
    Settings().Save();
}

void PlayerProfile::LoadTrackers() {
    // Only bit 0 counts, matching the 0 or 1 that SaveTrackers writes.
    S().current->Trackers.PlayTime = (Settings().GetInt(kTrackersKey, 0) & 1) != 0;
    S().current->Trackers.LastPlayTime = Settings().GetInt(kLastPlayTimeKey, 0);
}

void PlayerProfile::SaveTrackers() {
    Settings().SetInt(kTrackersKey, S().current->Trackers.PlayTime ? 1 : 0);
    Settings().SetInt(kLastPlayTimeKey, S().current->Trackers.LastPlayTime);
    Settings().Save();
}

// Looking up a missing pair adds an entry to the profile, so even a plain query can change what is
// saved later.
ProfileRecords& PlayerProfile::FindRecords(std::uint16_t track, std::uint16_t car) {
    for (auto& r : S().current->Records)
        if (r->TrackId == track && r->CarId == car) return *r;
    auto r = std::make_unique<ProfileRecords>();
    r->CarId = car;
    r->TrackId = track;
    S().current->Records.push_back(std::move(r));
    return *S().current->Records.back();
}

ProfileRecords& PlayerProfile::FindRecords(std::uint16_t track) {
    auto it = S().trackRecords.find(track);
    // A cached aggregate is not recomputed when an entry is edited directly; going through
    // UpdateRecords by track and car keeps both in step. Map references survive later insertions.
    if (it == S().trackRecords.end()) it = S().trackRecords.emplace(track, CalculateTrackRecord(track)).first;
    return it->second;
}

// Each field is chosen separately, so the result can mix cars: the best coins of one beside the
// best overtakes of another.
ProfileRecords PlayerProfile::CalculateTrackRecord(std::uint16_t track) {
    ProfileRecords agg;
    agg.TrackId = track;
    for (const auto& r : S().current->Records) {
        if (r->TrackId != track) continue;
        agg.SingleDrift = std::max(agg.SingleDrift, r->SingleDrift);
        agg.AllDrifts = std::max(agg.AllDrifts, r->AllDrifts);
        agg.Overtakes = std::max(agg.Overtakes, r->Overtakes);
        agg.Distance = std::max(agg.Distance, r->Distance);
        agg.Coins = std::max(agg.Coins, r->Coins);
        if (agg.Time == 0 || r->Time < agg.Time) agg.Time = r->Time;
    }
    return agg;
}

NewRecords PlayerProfile::UpdateRecords(ProfileRecords& record, const RaceStats& stats) {
    NewRecords n;
    // The comparison is strict, so equalling a record raises no flag. The auto parameters let one
    // lambda serve fields of different types.
    auto better = [](auto& stored, auto value, bool& flag) {
        if (value > stored) {
            stored = value;
            flag = true;
        }
    };
    better(record.SingleDrift, stats.SingleDrift, n.SingleDrift);
    better(record.AllDrifts, stats.AllDrifts, n.AllDrifts);
    better(record.Overtakes, stats.Overtakes, n.Overtakes);
    better(record.Distance, stats.Distance, n.Distance);
    better(record.Coins, stats.Coins, n.Coins);
    // A stored 0 means no time yet, so the first race sets it. After that lower wins: 61500 stays
    // against 62000 and gives way to 60000.
    if (record.Time == 0 || stats.Time < record.Time) {
        record.Time = stats.Time;
        n.Time = true;
    }
    return n;
}

NewRecords PlayerProfile::UpdateRecords(std::uint16_t track, std::uint16_t car, const RaceStats& stats) {
    // The aggregate must be fetched before the car's entry changes. With a best of 400 and a race
    // of 500, an uncached aggregate computed afterwards would already hold 500, and the new record
    // would go unreported.
    ProfileRecords& aggregate = FindRecords(track);
    ProfileRecords& entry = FindRecords(track, car);
    UpdateRecords(entry, stats);
    return UpdateRecords(aggregate, stats);
}

// Appends without looking for the id, so adding a car twice stores two purchases; HasUnlockedCar
// answers the same either way.
void PlayerProfile::AddUnlockedCar(std::uint16_t id) {
    S().current->UnlockedCars.push_back(ProfilePurchase::Create(id));
}
void PlayerProfile::AddUnlockedTrackCategory(std::uint16_t id) {
    S().current->UnlockedTrackCategories.push_back(ProfilePurchase::Create(id));
}
void PlayerProfile::AddUnlockedTrack(std::uint16_t id) {
    S().current->UnlockedTracks.push_back(ProfilePurchase::Create(id));
}

namespace {
bool Contains(const std::vector<ProfilePurchase>& list, std::uint16_t id) {
    return std::any_of(list.begin(), list.end(), [id](const ProfilePurchase& p) { return p.Id == id; });
}
}  // namespace

bool PlayerProfile::HasUnlockedCar(std::uint16_t id) {
    // UnlockContent opens every car, but the track and track category checks below do not consult
    // it.
    return S().current->UnlockContent || Contains(S().current->UnlockedCars, id);
}
bool PlayerProfile::HasUnlockedTrackCategory(std::uint16_t id) {
    return Contains(S().current->UnlockedTrackCategories, id);
}
bool PlayerProfile::HasUnlockedTrack(std::uint16_t id) {
    return Contains(S().current->UnlockedTracks, id);
}

// Matches on the preset pointer and appends an entry on a miss, so it never returns without one.
ProfileCarCustomization& PlayerProfile::GetCustomization(const CarPreset* car) {
    for (auto& c : S().current->CarCustomizations)
        if (c->Car == car) return *c;
    auto c = std::make_unique<ProfileCarCustomization>();
    c->Car = car;
    S().current->CarCustomizations.push_back(std::move(c));
    return *S().current->CarCustomizations.back();
}

// Returns null on a miss and leaves the profile unchanged, unlike GetCustomizationOnWay, which
// builds on it.
ProfileCarCustomizationOnWay* PlayerProfile::FindCustomizationOnWay(const CarPreset* car) {
    for (auto& c : S().current->CarCustomizationsOnWay)
        if (c->Car == car) return c.get();
    return nullptr;
}

ProfileCarCustomizationOnWay& PlayerProfile::GetCustomizationOnWay(const CarPreset* car) {
    if (ProfileCarCustomizationOnWay* found = FindCustomizationOnWay(car)) return *found;
    auto c = std::make_unique<ProfileCarCustomizationOnWay>();
    c->Car = car;
    S().current->CarCustomizationsOnWay.push_back(std::move(c));
    return *S().current->CarCustomizationsOnWay.back();
}

ProfileTrophies* PlayerProfile::FindTrophies(std::uint16_t trackId) {
    auto it = S().current->Trophies.find(trackId);
    return it == S().current->Trophies.end() ? nullptr : &it->second;
}

ProfileTrophies& PlayerProfile::GetTrophies(std::uint16_t trackId) {
    // The index operator inserts a default entry for an unknown track; FindTrophies is the lookup
    // that adds nothing.
    return S().current->Trophies[trackId];
}

// Counts tracks, not trophies of every kind. An amount of zero or less is met even with no
// trophies.
bool PlayerProfile::HasBronzeTrophies(int amount) {
    int count = 0;
    for (const auto& [id, t] : S().current->Trophies)
        if (t.Bronze) ++count;
    return count >= amount;
}

bool PlayerProfile::HasTrophies(int amount) {
    int count = 0;
    // A track adds up to 3: bronze and silver without gold add 2.
    for (const auto& [id, t] : S().current->Trophies) count += int(t.Bronze) + int(t.Silver) + int(t.Gold);
    return count >= amount;
}

void PlayerProfile::ResetNewDailyTasks() {
    S().current->Tutorials.NewDailyTasks = false;
    // Writes the whole set of tutorial bits to the store at once, so the cleared flag outlasts the
    // session.
    SaveTutorials();
}

// With several unlocks of one type, the first in list order is returned; the overload below also
// matches the id.
ProfilePendingUnlock* PlayerProfile::FindPendingUnlock(ProfileUnlockType type) {
    for (auto& u : S().current->PendingUnlocks)
        if (u->Type == type) return u.get();
    return nullptr;
}

ProfilePendingUnlock* PlayerProfile::FindPendingUnlock(std::uint32_t id, ProfileUnlockType type) {
    for (auto& u : S().current->PendingUnlocks)
        if (u->Type == type && u->Id == id) return u.get();
    return nullptr;
}

void PlayerProfile::RemovePendingUnlock(const ProfilePendingUnlock* unlock) {
    // Compares addresses, not contents, so a pointer from elsewhere removes nothing. A match
    // destroys the object, and the caller's pointer must not be used again.
    std::erase_if(S().current->PendingUnlocks, [unlock](const auto& u) { return u.get() == unlock; });
}

bool PlayerProfile::HasCustomRaceTicket(std::int32_t id) {
    const auto& t = S().current->CustomRaceTickets;
    return std::find(t.begin(), t.end(), id) != t.end();
}

void PlayerProfile::AddCustomRaceTicket(std::int32_t id) {
    // The check keeps a ticket from being added twice, which is why removal erases just the first
    // match.
    if (!HasCustomRaceTicket(id)) S().current->CustomRaceTickets.push_back(id);
}

void PlayerProfile::RemoveCustomRaceTicket(std::int32_t id) {
    auto& t = S().current->CustomRaceTickets;
    auto it = std::find(t.begin(), t.end(), id);
    // Erasing the end iterator is undefined, so an absent ticket has to be skipped.
    if (it != t.end()) t.erase(it);
}

ProfileCarUpgrades* PlayerProfile::FindCarUpgrades(std::uint16_t id) {
    for (auto& u : S().current->CarUpgrades)
        if (u->CarId == id) return u.get();
    return nullptr;
}

// A car without an upgrades entry counts as level 0, and asking does not create one.
std::uint8_t PlayerProfile::CarUpgradeLevel(std::uint16_t id, CarTuningType type) {
    const ProfileCarUpgrades* u = FindCarUpgrades(id);
    return u == nullptr ? 0 : u->Level(type);
}

int PlayerProfile::ScoreMultiplierUpgrade(std::uint16_t id) {
    const ProfileCarUpgrades* u = FindCarUpgrades(id);
    if (u == nullptr) return 0;
    // The five levels are added with equal weight: 2, 1, 0, 3 and 1 give 7.
    return u->Power + u->TopSpeed + u->Control + u->Braking + u->Durability;
}

// Searches the pending upgrades, a separate list from the one FindCarUpgrades reads.
ProfileCarUpgrade* PlayerProfile::FindCarUpgrade(std::uint16_t id, CarTuningType type) {
    for (auto& u : S().current->PendingCarUpgrades)
        if (u->CarId == id && u->Type == type) return u.get();
    return nullptr;
}

void PlayerProfile::AddCarUpgrade(std::uint16_t carId, CarTuningType type, std::uint8_t stage,
                                  float duration) {
    // For an upgrade already pending, only the duration changes. If stage 2 is pending, a call
    // with stage 3 and duration 300 keeps stage 2 and its start time and sets 300.
    ProfileCarUpgrade* u = FindCarUpgrade(carId, type);
    if (u == nullptr) {
        auto created = std::make_unique<ProfileCarUpgrade>();
        created->CarId = carId;
        created->Type = type;
        created->Stage = stage;
        created->StartedAt = SaveClock::Now();
        // Taken before the move empties `created`; the object itself stays put, so the pointer is
        // still good for the assignment below.
        u = created.get();
        S().current->PendingCarUpgrades.push_back(std::move(created));
    }
    u->Duration = duration;
}

void PlayerProfile::RemoveCarUpgrade(const ProfileCarUpgrade* upgrade) {
    std::erase_if(S().current->PendingCarUpgrades, [upgrade](const auto& u) { return u.get() == upgrade; });
}

void PlayerProfile::RemoveCarUpgrade(std::uint16_t carId, CarTuningType type) {
    if (ProfileCarUpgrade* u = FindCarUpgrade(carId, type)) RemoveCarUpgrade(u);
}

// Appends without a lookup. FindCarUpgrades returns the first match, so a second entry for the
// same car would stay hidden behind it; check there first.
ProfileCarUpgrades& PlayerProfile::AddCarUpgrades(std::uint16_t carId) {
    S().current->CarUpgrades.push_back(ProfileCarUpgrades::Create(carId));
    return *S().current->CarUpgrades.back();
}

}  // namespace Orrindale::Kestova::Saves
