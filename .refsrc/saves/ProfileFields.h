#pragma once
// The profile file's records, each described once: its fields in file order, with the file
// versions that have them. The version 8 writer, the reader of every version, the record sizes
// and kestova-profile's JSON all walk these descriptions, so a field added to a record is written
// in its declaration and in its Fields, nowhere else.
//
// An archive `a` walks a description. Names are the profile's member names (the JSON keys).
//   a.Version()                              the file version walked (8 for writing and JSON)
//   a.Field(name, v)                         a number stored at its own width
//   a.template As<FileT>(name, v)            a number stored as FileT (checked when narrowing)
//   a.Flag(name, b)                          one byte: 1 = true, and only 1 reads as true
//   a.template Enum<FileT>(name, e, names)   an enum stored as FileT; an unknown stored value
//                                            drops the record it is in
//   a.template Packed<Code>(name, b...)      flags coded into one byte by Code
//   a.Id(name, guid), a.Reserved(bytes)
//   a.Object(name, record)                   a nested record (inline in the file)
//   a.template Count<CountT>(list)           a list's count cell, where the file keeps it
//   a.Items(name, list)                      the list's records, each by its Fields
//   a.template Values<FileT>(name, numbers)  a list of plain numbers
//   a.Map(name, map)                         records keyed by a 16-bit id
//   a.Tally(name, list)                      a list of which only the count is stored
//   a.Dropped(recordBytes)                   records an old version has and the game drops
#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "saves/Profile.h"
#include "saves/SaveSeams.h"

namespace Orrindale::Kestova::Saves {

// R is T or const T: one description serves writing (const) and reading.
template <class R, class T>
concept RecordOf = std::is_same_v<std::remove_const_t<R>, T>;

// A mutable or const T, as P is.
template <class P, class T>
using Like = std::conditional_t<std::is_const_v<P>, const T, T>;

inline constexpr const char* kUnlockTypeNames[] = {"None", "Track", "TrackCategory"};
inline constexpr const char* kTuningTypeNames[] = {"Power", "TopSpeed", "Control", "Braking", "Durability"};

// Trophies earned on a track: bit 1 bronze, 2 silver, 4 gold.
struct TrophyBits {
    static constexpr const char* kNames[] = {"Bronze", "Silver", "Gold"};
    static std::uint8_t Encode(const std::array<bool, 3>& f) {
        return static_cast<std::uint8_t>((f[0] ? 1 : 0) | (f[1] ? 2 : 0) | (f[2] ? 4 : 0));
    }
    static std::array<bool, 3> Decode(std::uint8_t b) { return {(b & 1) != 0, (b & 2) != 0, (b & 4) != 0}; }
};

// A daily goal's reward: 0 not rewarded, 1 rewarded, 2 rewarded and doubled (anything else is
// neither).
struct RewardState {
    static constexpr const char* kNames[] = {"Rewarded", "Doubled"};
    static std::uint8_t Encode(const std::array<bool, 2>& f) {
        return static_cast<std::uint8_t>(f[1] ? 2 : (f[0] ? 1 : 0));
    }
    static std::array<bool, 2> Decode(std::uint8_t b) { return {b == 1 || b == 2, b == 2}; }
};

// A daily goal as the file holds it: the goal and the target it has at writing time.
struct DailyGoalRecord {
    ProfileDailyTask Task;
    std::uint32_t Target = 0;
};

struct DailyGoalsBlock {
    std::int64_t Timestamp = 0;
    std::uint8_t Rerolls = 0;
    std::vector<DailyGoalRecord> Goals;
};

template <class A, RecordOf<ProfilePurchase> R>
void Fields(A& a, R& r) {
    a.Field("Id", r.Id);
    a.Field("Timestamp", r.Timestamp);
}

// Coins before Distance in the file, unlike the record's declaration.
template <class A, RecordOf<ProfileRecords> R>
void Fields(A& a, R& r) {
    a.Field("CarId", r.CarId);
    a.Field("TrackId", r.TrackId);
    a.Field("SingleDrift", r.SingleDrift);
    a.Field("AllDrifts", r.AllDrifts);
    a.Field("Time", r.Time);
    a.Field("Overtakes", r.Overtakes);
    a.Field("Coins", r.Coins);
    a.Field("Distance", r.Distance);
}

template <class A, RecordOf<ProfileTrophies> R>
void Fields(A& a, R& r) {
    a.template Packed<TrophyBits>("Earned", r.Bronze, r.Silver, r.Gold);
}

// The id keeps its low 16 bits in the file.
template <class A, RecordOf<ProfilePendingUnlock> R>
void Fields(A& a, R& r) {
    a.template As<std::uint16_t>("Id", r.Id);
    a.template Enum<std::uint8_t>("Type", r.Type, kUnlockTypeNames);
}

template <class A, RecordOf<ProfileCarUpgrades> R>
void Fields(A& a, R& r) {
    a.Field("CarId", r.CarId);
    a.Field("Power", r.Power);
    a.Field("TopSpeed", r.TopSpeed);
    a.Field("Control", r.Control);
    a.Field("Braking", r.Braking);
    a.Field("Durability", r.Durability);
}

// The remaining Duration is not stored: the upgrade manager computes it after reading.
template <class A, RecordOf<ProfileCarUpgrade> R>
void Fields(A& a, R& r) {
    a.Field("CarId", r.CarId);
    a.template Enum<std::uint8_t>("Type", r.Type, kTuningTypeNames);
    a.Field("Stage", r.Stage);
    a.Field("StartedAt", r.StartedAt);
}

// Versions 1 to 5 kept a different 10-byte record, which the reader drops (see the lists).
template <class A, RecordOf<ProfileCarCustomizationIds> R>
void Fields(A& a, R& r) {
    a.Field("CarId", r.CarId);
    a.Field("BodyColorId", r.BodyColorId);
    a.Field("DetailsColorId", r.DetailsColorId);
    a.Field("WindowsColorId", r.WindowsColorId);
    a.Field("DecalsColorId", r.DecalsColorId);
    a.Field("WheelsTypeId", r.WheelsTypeId);
    a.Field("WingTypeId", r.WingTypeId);
    a.Reserved(8);
}

template <class A, RecordOf<ProfileCarCustomizationIdsOnWay> R>
void Fields(A& a, R& r) {
    Fields(a, static_cast<Like<R, ProfileCarCustomizationIds>&>(r));
    a.Field("StartedAt", r.StartedAt);
    a.Field("Duration", r.Duration);
}

template <class A, RecordOf<DailyGoalRecord> R>
void Fields(A& a, R& r) {
    a.Field("Id", r.Task.Id);
    a.Field("Progress", r.Task.Progress);
    if (a.Version() >= 2) a.Field("Target", r.Target);
    a.Flag("Completed", r.Task.Completed);
    if (a.Version() >= 4) a.template Packed<RewardState>("Rewarded", r.Task.Rewarded, r.Task.Doubled);
}

template <class A, RecordOf<DailyGoalsBlock> R>
void Fields(A& a, R& r) {
    a.Field("Timestamp", r.Timestamp);
    a.Field("Rerolls", r.Rerolls);
    a.template Count<std::uint8_t>(r.Goals);
    if (a.Version() >= 2) a.Reserved(2);
    a.Items("Tasks", r.Goals);
}

// Versions 5 to 7 have no TotalUsed.
template <class A, RecordOf<ProfileWheelspins> R>
void Fields(A& a, R& r) {
    a.Field("Spins", r.Spins);
    if (a.Version() >= 8) a.Field("TotalUsed", r.TotalUsed);
    a.Field("FreeSpinsLastClaimAt", r.FreeSpinsLastClaimAt);
    a.Field("FreeSpinsClaimed", r.FreeSpinsClaimed);
}

template <class A, RecordOf<LootDropState> R>
void Fields(A& a, R& r) {
    a.Field("Weight", r.Weight);
    a.template Count<std::int32_t>(r.Symbols);
    a.template Values<std::uint32_t>("Symbols", r.Symbols);
}

// The wheelspin's current deal: a 1-based package id (0 = none) and its drops.
template <class A, RecordOf<LootTableState> R>
void Fields(A& a, R& r) {
    a.Field("PackageId", r.PackageId);
    a.template Count<std::int32_t>(r.Drops);
    a.Items("Drops", r.Drops);
}

// Track and category ids keep 16 bits in the file; "Rewards" is the file's trophy byte.
template <class A, RecordOf<ProfileTrackEvent> R>
void Fields(A& a, R& r) {
    a.Field("EventId", r.EventId);
    a.template As<std::uint16_t>("TrackId", r.TrackId);
    a.template As<std::uint16_t>("CategoryId", r.CategoryId);
    a.Field("Rewards", r.Rewards);
    a.Field("StartAt", r.StartAt);
    a.Reserved(1);
}

// Everything the body of a file holds: the profile, and what is taken from (or handed to) the
// features that own it when writing (reading): goal targets, the loot table, the race-event
// slots and the installed looks as ids.
template <class P>
struct FileBody {
    P& Profile;
    Like<P, DailyGoalsBlock>& DailyGoals;
    Like<P, LootTableState>& Loot;
    std::array<Like<P, ProfileTrackEvent>*, 3> Events;  // previous, current, next
    Like<P, std::vector<ProfileCarCustomizationIds>>& Customizations;
    Like<P, std::vector<ProfileCarCustomizationIdsOnWay>>& CustomizationsOnWay;
};

// The lists are walked twice: once for the count index (which the file keeps before them) and
// once for their records, in the same order.
enum class ListPass { Counts, Records };

// Bytes of the count cells the index of this version has; the index is padded to 32.
inline constexpr std::size_t kIndexSize = 32;

template <class A, class V>
std::size_t ProfileLists(A& a, const V& v, ListPass pass) {
    auto& p = v.Profile;
    const int version = a.Version();
    std::size_t bytes = 0;
    auto list = [&]<class CountT>(CountT, const char* name, auto& items) {
        if (pass == ListPass::Counts) {
            a.template Count<CountT>(items);
            bytes += sizeof(CountT);
        } else {
            a.Items(name, items);
        }
    };
    auto tally = [&]<class CountT>(CountT, const char* name, auto& items) {
        if (pass == ListPass::Counts) {
            a.template Count<CountT>(items);
            bytes += sizeof(CountT);
        } else {
            a.Tally(name, items);
        }
    };
    using u8 = std::uint8_t;
    using u16 = std::uint16_t;
    using u32 = std::uint32_t;
    list(u16{}, "UnlockedCars", p.UnlockedCars);
    list(u16{}, "UnlockedTracks", p.UnlockedTracks);
    list(u32{}, "Records", p.Records);
    tally(u32{}, "Statistics", p.Statistics);
    list(u32{}, "Purchases", p.Purchases);
    if (version >= 6) {
        list(u16{}, "CarCustomizationsIds", v.Customizations);
    } else if (pass == ListPass::Counts) {
        a.template DroppedCount<u16>();
        bytes += 2;
    } else {
        a.Dropped(10);  // older installed looks: every car reads as stock
    }
    if (version < 2) return bytes;
    if (pass == ListPass::Counts) {
        a.template Count<u16>(p.Trophies);
        bytes += 2;
    } else {
        a.Map("Trophies", p.Trophies);
    }
    list(u16{}, "UnlockedTrackCategories", p.UnlockedTrackCategories);
    list(u16{}, "PendingUnlocks", p.PendingUnlocks);
    if (version < 5) return bytes;
    if (pass == ListPass::Counts) {
        a.template Count<u8>(p.CustomRaceTickets);
        bytes += 1;
    } else {
        a.template Values<u16>("CustomRaceTickets", p.CustomRaceTickets);
    }
    list(u16{}, "CarUpgrades", p.CarUpgrades);
    list(u16{}, "PendingCarUpgrades", p.PendingCarUpgrades);
    if (version < 6) return bytes;
    list(u16{}, "CarCustomizationsIdsOnWay", v.CustomizationsOnWay);
    return bytes;
}

// The body of a file of version a.Version(), section by section in file order.
template <class A, class V>
void ProfileBody(A& a, const V& v) {
    auto& p = v.Profile;
    const int version = a.Version();

    // The player.
    if (version >= 6) a.Id("PlayerId", p.PlayerId);
    a.Field("Created", p.Created);
    a.Field("TimePlayed", p.TimePlayed);
    a.Field("Coins", p.Coins);
    if (version >= 5) a.Field("GoldBars", p.GoldBars);
    a.Field("LastCarId", p.LastCarId);
    if (version >= 7) {
        a.Flag("TrackEventTicket", p.TrackEventTicket);
        a.Field("FirstEventAt", p.FirstEventAt);
        a.Reserved(5);
    }

    // Tires.
    if (version >= 3) {
        a.Field("Tires", p.Tires);
        a.Field("TireHealth", p.TireHealth);
        a.Field("FreeTireCountdown", p.FreeTireCountdown);
    }

    // Free coins.
    if (version >= 2) {
        a.Field("FreeCoinsLastClaimAt", p.FreeCoinsLastClaimAt);
        a.Field("FreeCoinsClaimed", p.FreeCoinsClaimed);
    }

    // Daily bonus.
    if (version >= 6) {
        a.Field("DailyBonusDays", p.DailyBonusDays);
        a.Field("DailyBonusRewardsClaimed", p.DailyBonusRewardsClaimed);
        a.Field("DailyBonusDoublesClaimed", p.DailyBonusDoublesClaimed);
        a.Field("DailyBonusTotalRewardsClaimed", p.DailyBonusTotalRewardsClaimed);
        a.Field("DailyBonusTotalDoublesClaimed", p.DailyBonusTotalDoublesClaimed);
        a.Field("DailyBonusLastAt", p.DailyBonusLastAt);
    }

    // Daily goals (header, then one record per goal).
    a.Object("DailyTasks", v.DailyGoals);

    // Wheelspins and the loot table.
    if (version >= 5) {
        a.Object("Wheelspins", p.Wheelspins);
        a.Object("LootTable", v.Loot);
    }

    // Race-event slots.
    if (version >= 7) {
        a.Object("PreviousEvent", *v.Events[0]);
        a.Object("CurrentEvent", *v.Events[1]);
        a.Object("NextEvent", *v.Events[2]);
    }

    // The count index, then the lists in its order.
    const std::size_t indexBytes = ProfileLists(a, v, ListPass::Counts);
    a.Reserved(kIndexSize - indexBytes);
    ProfileLists(a, v, ListPass::Records);
}

}  // namespace Orrindale::Kestova::Saves
