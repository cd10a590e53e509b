/*
 * Decodes the body of a save file, versions 1 to 8, into a profile. ParseBody moves one reader
 * from front to back: fixed blocks, then the index of counts, then the lists those counts size.
 * The version decides which fields exist, and a field it lacks leaves the profile's value as it
 * was. Entries that are not wanted are still read or skipped in full, because the next field is
 * found only by position. Loot state goes to the table in SaveSeams on the way, while upgrade
 * durations and goal targets are settled after the last list.
 */
#include "saves/SaveFileReader.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "saves/SaveClock.h"
#include "saves/SaveFileV8.h"
#include "saves/SaveSeams.h"

namespace Orrindale::Kestova::Saves {

namespace {

// The index takes 32 bytes in every version; only the split between counts and padding changes: 18
// and 14 in version 1, 24 and 8 up to version 4, 29 and 3 in version 5, 31 and 1 after that.
// ParseBody reads a list only from the version that first has its count.
V8::Index ReadIndex(ByteReader& in, int v) {
    V8::Index c;
    c.UnlockedCarsCount = in.U16();
    c.UnlockedTracksCount = in.U16();
    c.RecordsCount = in.U32();
    c.StatisticsCount = in.U32();
    c.PurchasesCount = in.U32();
    c.CarCustomizationsCount = in.U16();
    if (v == 1) {
        in.Skip(2 + 4 + 8);
        return c;
    }
    c.TrophiesCount = in.U16();
    c.UnlockedTrackCategoriesCount = in.U16();
    c.PendingUnlocksCount = in.U16();
    if (v <= 4) {
        in.Skip(8);
        return c;
    }
    c.CustomRaceTicketsCount = in.U8();
    c.CarUpgradesCount = in.U16();
    c.PendingCarUpgradesCount = in.U16();
    if (v == 5) {
        in.Skip(1 + 2);
        return c;
    }
    c.PendingCarCustomizationsCount = in.U16();
    in.Skip(1);
    return c;
}

ProfilePurchase ReadPurchase(ByteReader& in) {
    ProfilePurchase p;
    p.Id = in.U16();
    p.Timestamp = in.I64();
    return p;
}

void ReadPurchases(ByteReader& in, std::uint64_t count, std::vector<ProfilePurchase>& out, const char* what) {
    // An entry is 10 bytes, a u16 id and an i64 time, so 3 entries need 30. The count comes from
    // the file and goes through this check before it sizes any memory.
    in.NeedRecords(count, 10, what);
    out.reserve(out.size() + count);
    for (std::uint64_t k = 0; k < count; ++k) out.push_back(ReadPurchase(in));
}

void ReadPartIds(ByteReader& in, ProfileCarCustomizationIds& c) {
    c.CarId = in.U16();
    c.BodyColorId = in.U8();
    c.DetailsColorId = in.U8();
    c.WindowsColorId = in.U8();
    c.DecalsColorId = in.U8();
    c.WheelsTypeId = in.U8();
    c.WingTypeId = in.U8();
    // The car id, six part ids and these 8 unused bytes make the 16 that the customization lists
    // count on.
    in.Skip(8);
}

// Reads the whole block into a local state before deciding whether it is wanted, so the reader
// ends just after it in either case and the next block starts at the right place.
void ReadLootTable(ByteReader& in) {
    LootTableState state;
    state.PackageId = in.U32();
    std::int32_t drops = in.I32();
    // Tested before the cast below, which would turn -1 into a huge unsigned count.
    if (drops < 0) throw SaveFileException("Negative loot drop count (" + std::to_string(drops) + ").");
    // A drop takes at least 8 bytes, its weight and its symbol count. The symbols themselves are
    // checked drop by drop.
    in.NeedRecords(static_cast<std::uint64_t>(drops), 8, "loot drops");
    state.Drops.resize(static_cast<std::size_t>(drops));
    for (LootDropState& d : state.Drops) {
        d.Weight = in.I32();
        std::int32_t symbols = in.I32();
        if (symbols < 0)
            throw SaveFileException("Negative loot symbol count (" + std::to_string(symbols) + ").");
        in.NeedRecords(static_cast<std::uint64_t>(symbols), 4, "loot symbols");
        d.Symbols.resize(static_cast<std::size_t>(symbols));
        for (std::uint32_t& s : d.Symbols) s = in.U32();
    }

    ILootTable* table = SaveSeams::LootTable;
    if (table == nullptr || state.PackageId == 0) return;
    // Package ids start at 1, with 0 for none: of 5 packages, 5 is accepted and 6 is not.
    if (state.PackageId > table->PackageCount()) {
        engine::Log::Warning("Savefile names loot package " + std::to_string(state.PackageId) + " of " +
                             std::to_string(table->PackageCount()) + "; the loot table stays unloaded.");
        return;
    }
    const std::uint32_t symbolCount = table->SymbolCount();
    // Symbol ids the table does not have are removed, but the drop stays with its weight. With 10
    // symbols, the ids 0, 4 and 11 shrink to just 4.
    for (LootDropState& d : state.Drops)
        std::erase_if(d.Symbols, [symbolCount](std::uint32_t s) { return s == 0 || s > symbolCount; });
    table->Restore(state);
}

}  // namespace

// Expects the reader just past the header and a profile with empty lists: entries are appended,
// and a trophy for a track the profile already has would throw as a duplicate. A throw leaves p
// partly filled.
void SaveFileReader::ParseBody(ByteReader& in, Profile& p, int v, std::uint32_t length) {
    // Player profile.
    if (v >= 6) in.Read(p.PlayerId.Bytes.data(), 16);
    p.Created = in.I64();
    p.TimePlayed = in.U64();
    p.Coins = in.U64();
    if (v >= 5) p.GoldBars = in.U64();
    p.LastCarId = in.U16();
    if (v >= 7) {
        p.TrackEventTicket = in.U8() == 1;
        p.FirstEventAt = in.I64();
        // Brings the player block to 64 bytes: 16 + 8 + 8 + 8 + 8 + 2 + 1 + 8 + 5.
        in.Skip(5);
    }

    // Tires, free coins, daily bonus.
    if (v >= 3) {
        p.Tires = in.U8();
        p.TireHealth = in.F32();
        p.FreeTireCountdown = in.F32();
    }
    if (v >= 2) {
        p.FreeCoinsLastClaimAt = in.I64();
        p.FreeCoinsClaimed = in.U8();
    }
    if (v >= 6) {
        p.DailyBonusDays = in.U16();
        p.DailyBonusRewardsClaimed = in.U8();
        p.DailyBonusDoublesClaimed = in.U8();
        p.DailyBonusTotalRewardsClaimed = in.U16();
        p.DailyBonusTotalDoublesClaimed = in.U16();
        p.DailyBonusLastAt = in.I64();
    }

    // Daily goals: the stored targets go to the daily-goal feature at the end.
    ProfileDailyTasks dailies;
    dailies.Timestamp = in.I64();
    dailies.Rerolls = in.U8();
    std::uint8_t taskCount = in.U8();
    if (v >= 2) in.Skip(2);
    // Id, progress and the completed flag make 9 bytes. Version 2 adds a u32 target for 13, and
    // version 4 a reward byte for 14.
    const std::size_t taskSize = v == 1 ? 9 : (v <= 3 ? 13 : 14);
    in.NeedRecords(taskCount, taskSize, "daily goals");
    std::vector<SaveFileTarget> targets;
    for (int k = 0; k < taskCount; ++k) {
        auto task = std::make_unique<ProfileDailyTask>();
        task->Id = in.U32();
        task->Progress = in.U32();
        // Version 1 stores no targets, so for such a file the list stays empty.
        if (v >= 2) targets.push_back({task->Id, in.U32()});
        task->Completed = in.U8() == 1;
        if (v >= 4) {
            // 1 means rewarded and 2 rewarded and doubled, so 2 sets both flags. Other values set
            // neither.
            std::uint8_t r = in.U8();
            task->Doubled = r == 2;
            task->Rewarded = r == 1 || r == 2;
        }
        dailies.Tasks.push_back(std::move(task));
    }
    // Copied rather than moved, since FixupTargets takes targets again at the end.
    dailies.FileTargets = targets;
    p.DailyTasks = std::move(dailies);

    // Wheelspins and the loot table.
    if (v >= 8) {
        p.Wheelspins.Spins = in.U32();
        p.Wheelspins.TotalUsed = in.U32();
        p.Wheelspins.FreeSpinsLastClaimAt = in.I64();
        p.Wheelspins.FreeSpinsClaimed = in.U8();
    } else if (v >= 5) {
        // Versions 5 to 7 have no TotalUsed, so that field keeps the value the profile came with.
        p.Wheelspins.Spins = in.U32();
        p.Wheelspins.FreeSpinsLastClaimAt = in.I64();
        p.Wheelspins.FreeSpinsClaimed = in.U8();
    }
    if (v >= 5) ReadLootTable(in);

    // Race-event slots.
    if (v >= 7) {
        // Three slots of 16 bytes, 2 + 2 + 2 + 1 + 8 and one skipped. Only their order tells them
        // apart in the file.
        for (ProfileTrackEvent* e : {&p.PreviousEvent, &p.CurrentEvent, &p.NextEvent}) {
            ProfileTrackEvent slot;
            slot.EventId = in.U16();
            slot.TrackId = in.U16();
            slot.CategoryId = in.U16();
            slot.Rewards = in.U8();
            slot.StartAt = in.I64();
            in.Skip(1);
            *e = slot;
        }
    }

    // Index and lists.
    const V8::Index c = ReadIndex(in, v);
    // Statistics entries have no bytes, so only the header length bounds their count; and a
    // profile must stay writable: its version 8 size has to fit the i32 that reports it.
    const std::uint64_t fixed = v == 8 ? V8::kFixedLength : 0;
    // The 64-bit factor keeps the product from wrapping. In a version 7 file of length 1000, 25
    // entries need exactly 1000 and pass, while 26 need 1040 and are refused.
    const std::uint64_t statistics = 40ull * c.StatisticsCount;
    if (fixed + statistics > length ||
        V8::kHeaderSize + V8::kFixedLength + statistics > std::numeric_limits<std::int32_t>::max())
        throw SaveFileException("Statistics count (" + std::to_string(c.StatisticsCount) +
                                ") exceeds the savefile length (" + std::to_string(length) + ").");

    ReadPurchases(in, c.UnlockedCarsCount, p.UnlockedCars, "unlocked cars");
    ReadPurchases(in, c.UnlockedTracksCount, p.UnlockedTracks, "unlocked tracks");

    // Two u16 ids, five u32 values and one byte make 25.
    in.NeedRecords(c.RecordsCount, 25, "records");
    for (std::uint32_t k = 0; k < c.RecordsCount; ++k) {
        auto r = std::make_unique<ProfileRecords>();
        r->CarId = in.U16();
        r->TrackId = in.U16();
        r->SingleDrift = in.U32();
        r->AllDrifts = in.U32();
        r->Time = in.U32();
        r->Overtakes = in.U32();
        r->Coins = in.U32();
        r->Distance = in.U8();
        p.Records.push_back(std::move(r));
    }

    // Only the number of entries survives a save, so the added ones are default-made.
    p.Statistics.resize(p.Statistics.size() + c.StatisticsCount);

    ReadPurchases(in, c.PurchasesCount, p.Purchases, "purchases");

    if (v <= 5) {
        // Older customization records are dropped: every car reads as stock.
        in.NeedRecords(c.CarCustomizationsCount, 10, "customizations");
        // The bytes must still be passed over, as other lists follow. The largest u16 count gives
        // 655350, which fits easily in 32 bits.
        in.Skip(10u * c.CarCustomizationsCount);
    } else {
        in.NeedRecords(c.CarCustomizationsCount, 16, "customizations");
        for (std::uint16_t k = 0; k < c.CarCustomizationsCount; ++k) {
            ProfileCarCustomizationIds ids;
            ReadPartIds(in, ids);
            p.CarCustomizationsIds.push_back(ids);
        }
    }

    if (v >= 2) {
        in.NeedRecords(c.TrophiesCount, 3, "trophies");
        for (std::uint16_t k = 0; k < c.TrophiesCount; ++k) {
            std::uint16_t track = in.U16();
            std::uint8_t earned = in.U8();
            ProfileTrophies t{(earned & 1) != 0, (earned & 2) != 0, (earned & 4) != 0};
            // emplace does not overwrite, so a second entry for a track is noticed here and fails
            // the whole load.
            if (!p.Trophies.emplace(track, t).second)
                throw SaveFileException("Duplicated track id " + std::to_string(track) + " in trophies.");
        }
        ReadPurchases(in, c.UnlockedTrackCategoriesCount, p.UnlockedTrackCategories,
                      "unlocked track categories");
        in.NeedRecords(c.PendingUnlocksCount, 3, "pending unlocks");
        for (std::uint16_t k = 0; k < c.PendingUnlocksCount; ++k) {
            std::uint16_t id = in.U16();
            std::uint8_t type = in.U8();
            // Id and type are both read by now, so skipping a type above TrackCategory loses this
            // entry alone.
            if (type > static_cast<std::uint8_t>(ProfileUnlockType::TrackCategory)) continue;
            auto u = ProfilePendingUnlock::Create();
            u->Id = id;
            u->Type = static_cast<ProfileUnlockType>(type);
            p.PendingUnlocks.push_back(std::move(u));
        }
    }

    if (v >= 5) {
        in.NeedRecords(c.CustomRaceTicketsCount, 2, "custom race tickets");
        for (std::uint8_t k = 0; k < c.CustomRaceTicketsCount; ++k) p.CustomRaceTickets.push_back(in.U16());

        in.NeedRecords(c.CarUpgradesCount, 7, "car upgrades");
        for (std::uint16_t k = 0; k < c.CarUpgradesCount; ++k) {
            auto u = std::make_unique<ProfileCarUpgrades>();
            u->CarId = in.U16();
            u->Power = in.U8();
            u->TopSpeed = in.U8();
            u->Control = in.U8();
            u->Braking = in.U8();
            u->Durability = in.U8();
            p.CarUpgrades.push_back(std::move(u));
        }

        in.NeedRecords(c.PendingCarUpgradesCount, 12, "pending car upgrades");
        for (std::uint16_t k = 0; k < c.PendingCarUpgradesCount; ++k) {
            auto u = std::make_unique<ProfileCarUpgrade>();
            u->CarId = in.U16();
            std::uint8_t type = in.U8();
            u->Stage = in.U8();
            u->StartedAt = in.I64();
            // Tested only after all 12 bytes are read, so the next entry starts in the right
            // place.
            if (type > static_cast<std::uint8_t>(CarTuningType::Durability)) continue;
            u->Type = static_cast<CarTuningType>(type);
            // A second entry for the same car and kind would install that stage twice.
            bool duplicate =
                std::any_of(p.PendingCarUpgrades.begin(), p.PendingCarUpgrades.end(),
                            [&](const auto& x) { return x->CarId == u->CarId && x->Type == u->Type; });
            // The first entry wins: if stage 2 and then stage 3 are listed for the same car and
            // kind, stage 2 stays.
            if (!duplicate) p.PendingCarUpgrades.push_back(std::move(u));
        }
    }

    if (v >= 6) {
        // The 16 bytes of ReadPartIds, an i64 start and an i32 duration make 28.
        in.NeedRecords(c.PendingCarCustomizationsCount, 28, "pending car customizations");
        for (std::uint16_t k = 0; k < c.PendingCarCustomizationsCount; ++k) {
            ProfileCarCustomizationIdsOnWay ids;
            ReadPartIds(in, ids);
            ids.StartedAt = in.I64();
            ids.Duration = in.I32();
            p.CarCustomizationsIdsOnWay.push_back(ids);
        }
    }

    // Fix-ups by the features that own the numbers.
    if (IUpgradeDurations* upgrades = SaveSeams::Upgrades) {
        // The file stores when an upgrade started but not how long it takes, so durations are set
        // here, all from one clock reading.
        const std::int64_t now = SaveClock::Now();
        for (auto& u : p.PendingCarUpgrades) upgrades->InitDuration(*u, now);
    }
    if (IDailyGoalTargets* goals = SaveSeams::DailyGoals) goals->FixupTargets(p.DailyTasks, targets);
}

}  // namespace Orrindale::Kestova::Saves
