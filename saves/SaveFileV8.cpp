/*
 * Writes version 8 saves and works out their size. Snapshot::Create first gathers targets, loot,
 * events, looks and counts from the profile and the SaveSeams features, and checks that they fit
 * their fields. Size and Write each start from such a snapshot, so the counts, the length and the
 * list sizes of one save agree. Write then emits header, fixed blocks, index and lists in the
 * order ParseBody reads them, and compares the bytes written with the length computed beforehand.
 * A layout change therefore has to be made in Write, CalculateLength and ParseBody together.
 */
#include "saves/SaveFileV8.h"

#include <algorithm>
#include <limits>
#include <string>

#include "saves/SaveFileReader.h"

namespace Orrindale::Kestova::Saves::V8 {

namespace {

// Throws instead of cutting a value short: 255 fits a u8, but 256 would be stored as 0. The text
// in what names the field in the message.
template <class Field>
Field Narrow(std::uint64_t value, const char* what) {
    if (value > std::numeric_limits<Field>::max())
        throw SaveFileException(std::string("Cannot write savefile: ") + what + " (" + std::to_string(value) +
                                ") does not fit its field.");
    return static_cast<Field>(value);
}

// The negative test comes first, because the cast to unsigned would turn -1 into a huge number.
// For a u16 field, 0 to 65535 pass.
template <class Field>
Field NarrowSigned(std::int64_t value, const char* what) {
    if (value < 0 || static_cast<std::uint64_t>(value) > std::numeric_limits<Field>::max())
        throw SaveFileException(std::string("Cannot write savefile: ") + what + " (" + std::to_string(value) +
                                ") does not fit its field.");
    return static_cast<Field>(value);
}

// A part that is not set is stored as 0, and an id above 255 throws.
std::uint8_t PartByte(const BasePart* part) {
    return part == nullptr ? 0 : Narrow<std::uint8_t>(part->Id, "visual part id");
}

// c.Car must not be null; Snapshot::Create leaves such entries out before it calls this.
ProfileCarCustomizationIds IdsOf(const ProfileCarCustomization& c, const IVisualParts& parts) {
    ProfileCarCustomizationIds ids;
    ids.CarId = parts.CarId(*c.Car);
    ids.BodyColorId = PartByte(c.BodyColor);
    ids.DetailsColorId = PartByte(c.DetailsColor);
    ids.WindowsColorId = PartByte(c.WindowsColor);
    ids.DecalsColorId = PartByte(c.DecalsColor);
    ids.WheelsTypeId = PartByte(c.WheelsType);
    ids.WingTypeId = PartByte(c.WingType);
    return ids;
}

void WriteParts(ByteWriter& w, const ProfileCarCustomizationIds& c) {
    w.U16(c.CarId);
    w.U8(c.BodyColorId);
    w.U8(c.DetailsColorId);
    w.U8(c.WindowsColorId);
    w.U8(c.DecalsColorId);
    w.U8(c.WheelsTypeId);
    w.U8(c.WingTypeId);
    // Eight zero bytes, which ReadPartIds skips, bring the entry to 16.
    w.U32(0);
    w.U32(0);
}

void WritePurchase(ByteWriter& w, const ProfilePurchase& p) {
    w.U16(p.Id);
    w.I64(p.Timestamp);
}

}  // namespace

// Does the range checks before a byte is written, so that Write can use plain casts. It captures
// the state of the registered features at this moment, so two snapshots can differ if a feature
// changes in between.
Snapshot Snapshot::Create(const Profile& p) {
    Snapshot s;
    // Daily goals: the library's target; for a goal the library does not know (any more), the
    // target the file was read with, or 0, so that one stale goal never blocks saving.
    const ProfileDailyTasks& dailies = p.DailyTasks;
    // Called for the check alone. Write casts this size to a u8, where 256 goals would become 0.
    Narrow<std::uint8_t>(dailies.Tasks.size(), "daily goal count");
    for (const auto& task : dailies.Tasks) {
        std::uint32_t target = 0;
        if (SaveSeams::DailyGoals == nullptr || !SaveSeams::DailyGoals->TryGetTarget(task->Id, target)) {
            // Cleared so that nothing a failed lookup may have put in target survives. If
            // FileTargets lists an id twice, the later one wins.
            target = 0;
            for (const SaveFileTarget& t : dailies.FileTargets)
                if (t.Id == task->Id) target = t.Target;
        }
        // One entry per goal, in the same order, because Write pairs the two lists by index.
        s.Targets.push_back(target);
    }

    if (SaveSeams::LootTable != nullptr) s.Loot = SaveSeams::LootTable->Capture();
    Narrow<std::int32_t>(s.Loot.Drops.size(), "loot drop count");
    for (const LootDropState& d : s.Loot.Drops) Narrow<std::int32_t>(d.Symbols.size(), "loot symbol count");

    if (SaveSeams::RaceEvents != nullptr) s.Events = SaveSeams::RaceEvents->Capture();
    for (const ProfileTrackEvent& e : s.Events) {
        // The result is dropped; the check is what lets Write cast these ids to u16. A track id of
        // 70000 throws here.
        NarrowSigned<std::uint16_t>(e.TrackId, "race event track id");
        NarrowSigned<std::uint16_t>(e.CategoryId, "race event category id");
    }

    // Installed looks are written from the part references when cars and parts are known;
    // without them the ids as read are written back unchanged.
    if (const IVisualParts* parts = SaveSeams::VisualParts) {
        // Entries without a car are left out, since IdsOf reads through Car.
        for (const auto& c : p.CarCustomizations)
            if (c->Car != nullptr) s.Customizations.push_back(IdsOf(*c, *parts));
        for (const auto& c : p.CarCustomizationsOnWay) {
            if (c->Car == nullptr) continue;
            ProfileCarCustomizationIdsOnWay ids;
            // The cast copies just the shared id fields; start and duration are set separately.
            static_cast<ProfileCarCustomizationIds&>(ids) = IdsOf(*c, *parts);
            ids.StartedAt = c->StartedAt;
            ids.Duration = c->Duration;
            s.CustomizationsOnWay.push_back(ids);
        }
    } else {
        s.Customizations = p.CarCustomizationsIds;
        s.CustomizationsOnWay = p.CarCustomizationsIdsOnWay;
    }

    for (const auto& u : p.PendingUnlocks) Narrow<std::uint16_t>(u->Id, "pending unlock id");
    for (std::int32_t t : p.CustomRaceTickets) NarrowSigned<std::uint16_t>(t, "custom race ticket track id");

    V8::Index& i = s.Counts;
    i.UnlockedCarsCount = Narrow<std::uint16_t>(p.UnlockedCars.size(), "unlocked car count");
    i.UnlockedTracksCount = Narrow<std::uint16_t>(p.UnlockedTracks.size(), "unlocked track count");
    i.RecordsCount = Narrow<std::uint32_t>(p.Records.size(), "record count");
    i.StatisticsCount = Narrow<std::uint32_t>(p.Statistics.size(), "statistics count");
    i.PurchasesCount = Narrow<std::uint32_t>(p.Purchases.size(), "purchase count");
    // Counted from s and not from p, because entries without a car are already gone and the count
    // must match what Write emits.
    i.CarCustomizationsCount = Narrow<std::uint16_t>(s.Customizations.size(), "customization count");
    i.TrophiesCount = Narrow<std::uint16_t>(p.Trophies.size(), "trophy count");
    i.UnlockedTrackCategoriesCount =
        Narrow<std::uint16_t>(p.UnlockedTrackCategories.size(), "unlocked track category count");
    i.PendingUnlocksCount = Narrow<std::uint16_t>(p.PendingUnlocks.size(), "pending unlock count");
    // This count is a single byte, so 255 tickets can be saved and 256 make the save fail.
    i.CustomRaceTicketsCount = Narrow<std::uint8_t>(p.CustomRaceTickets.size(), "custom race ticket count");
    i.CarUpgradesCount = Narrow<std::uint16_t>(p.CarUpgrades.size(), "car upgrade count");
    i.PendingCarUpgradesCount =
        Narrow<std::uint16_t>(p.PendingCarUpgrades.size(), "pending car upgrade count");
    i.PendingCarCustomizationsCount =
        Narrow<std::uint16_t>(s.CustomizationsOnWay.size(), "pending car customization count");
    return s;
}

// Package id and drop count take 8 bytes, and each drop 8 more plus 4 per symbol. Two drops with 3
// and 1 symbols give 8 + 20 + 12 = 40.
std::uint64_t LootBlockSize(const LootTableState& loot) {
    std::uint64_t size = 8;
    for (const LootDropState& d : loot.Drops) size += 8 + 4 * static_cast<std::uint64_t>(d.Symbols.size());
    return size;
}

// Length of everything after the header. The fixed blocks that Write emits add up to 64 + 9 + 9 +
// 16 + 12 + 17 + 48 + 32 = 207. One unlocked car, three goals and a loot table without drops then
// give 207 + 10 + 42 + 8 = 267. PurchasesCount is widened so that the sum in the brackets cannot
// wrap at 32 bits.
std::uint64_t CalculateLength(const Index& i, std::uint32_t tasks, std::uint64_t lootBlockSize) {
    return kFixedLength +
           10ull * (i.UnlockedCarsCount + i.UnlockedTracksCount + std::uint64_t{i.PurchasesCount} +
                    i.UnlockedTrackCategoriesCount) +
           lootBlockSize + 14ull * tasks + 25ull * i.RecordsCount + 40ull * i.StatisticsCount +
           16ull * i.CarCustomizationsCount + 2ull * i.CustomRaceTicketsCount +
           3ull * (i.PendingUnlocksCount + i.TrophiesCount) + 7ull * i.CarUpgradesCount +
           12ull * i.PendingCarUpgradesCount + 28ull * i.PendingCarCustomizationsCount;
}

namespace {
// The header holds the length in a u32, so a larger sum throws.
std::uint32_t LengthOf(const Snapshot& s) {
    return Narrow<std::uint32_t>(
        CalculateLength(s.Counts, static_cast<std::uint32_t>(s.Targets.size()), LootBlockSize(s.Loot)),
        "savefile length");
}
}  // namespace

// Takes a snapshot of its own and so throws on the same out-of-range values as Write. Statistics
// entries count 40 bytes each here, so the result can be larger than the file.
std::int32_t Size(const Profile& profile) {
    Snapshot s = Snapshot::Create(profile);
    return Narrow<std::int32_t>(std::uint64_t{LengthOf(s)} + kHeaderSize, "savefile size");
}

// w must be empty on entry, because the last check compares its whole size.
void Write(ByteWriter& w, const Profile& p, std::int64_t now) {
    Snapshot s = Snapshot::Create(p);
    std::uint32_t length = LengthOf(s);
    // Two statistics entries add 80 to length but nothing to the buffer, so they are taken off.
    w.Reserve(kHeaderSize + length - 40ull * s.Counts.StatisticsCount);

    // Header.
    w.Bytes(reinterpret_cast<const std::uint8_t*>("KTVR"), 4);
    w.U16(kEndianess);
    w.U16(kVersion);
    // Read puts this time into the profile's SavedAt.
    w.I64(now);
    w.U32(length);
    w.Zeros(12);

    // 1. Player profile (64).
    w.Bytes(p.PlayerId.Bytes.data(), 16);
    w.I64(p.Created);
    w.U64(p.TimePlayed);
    w.U64(p.Coins);
    w.U64(p.GoldBars);
    w.U16(p.LastCarId);
    w.U8(p.TrackEventTicket ? 1 : 0);
    w.I64(p.FirstEventAt);
    // Fills the player block up to 64 bytes; ParseBody skips the same 5.
    w.Zeros(5);

    // 2. Tires (9), 3. free coins (9), 4. daily bonus (16).
    w.U8(p.Tires);
    w.F32(p.TireHealth);
    w.F32(p.FreeTireCountdown);
    w.I64(p.FreeCoinsLastClaimAt);
    w.U8(p.FreeCoinsClaimed);
    w.U16(p.DailyBonusDays);
    w.U8(p.DailyBonusRewardsClaimed);
    w.U8(p.DailyBonusDoublesClaimed);
    w.U16(p.DailyBonusTotalRewardsClaimed);
    w.U16(p.DailyBonusTotalDoublesClaimed);
    w.I64(p.DailyBonusLastAt);

    // 5. Daily-goal header (12), 6. one record per goal (14).
    w.I64(p.DailyTasks.Timestamp);
    w.U8(p.DailyTasks.Rerolls);
    w.U8(static_cast<std::uint8_t>(p.DailyTasks.Tasks.size()));
    w.U16(0);
    for (std::size_t k = 0; k < p.DailyTasks.Tasks.size(); ++k) {
        const ProfileDailyTask& t = *p.DailyTasks.Tasks[k];
        w.U32(t.Id);
        w.U32(t.Progress);
        w.U32(s.Targets[k]);
        w.U8(t.Completed ? 1 : 0);
        // Doubled is tested first: a goal with both flags must store 2, as a 1 would lose the
        // doubling on the next load.
        w.U8(t.Doubled ? 2 : (t.Rewarded ? 1 : 0));
    }

    // 7. Wheelspins (17).
    w.U32(p.Wheelspins.Spins);
    w.U32(p.Wheelspins.TotalUsed);
    w.I64(p.Wheelspins.FreeSpinsLastClaimAt);
    w.U8(p.Wheelspins.FreeSpinsClaimed);

    // 8. Loot table block.
    w.U32(s.Loot.PackageId);
    // The counts are signed in the file, and Create has made sure that they fit an i32.
    w.I32(static_cast<std::int32_t>(s.Loot.Drops.size()));
    for (const LootDropState& d : s.Loot.Drops) {
        w.I32(d.Weight);
        w.I32(static_cast<std::int32_t>(d.Symbols.size()));
        for (std::uint32_t id : d.Symbols) w.U32(id);
    }

    // 9. Race events (3 x 16).
    for (const ProfileTrackEvent& e : s.Events) {
        w.U16(e.EventId);
        w.U16(static_cast<std::uint16_t>(e.TrackId));
        w.U16(static_cast<std::uint16_t>(e.CategoryId));
        w.U8(e.Rewards);
        w.I64(e.StartAt);
        // An unused byte that fills the slot to 16.
        w.U8(0);
    }

    // 10. Index (32).
    const V8::Index& i = s.Counts;
    // These counts are all the reader has to tell where one list ends and the next begins, so they
    // must equal the entries written below.
    w.U16(i.UnlockedCarsCount);
    w.U16(i.UnlockedTracksCount);
    w.U32(i.RecordsCount);
    w.U32(i.StatisticsCount);
    w.U32(i.PurchasesCount);
    w.U16(i.CarCustomizationsCount);
    w.U16(i.TrophiesCount);
    w.U16(i.UnlockedTrackCategoriesCount);
    w.U16(i.PendingUnlocksCount);
    w.U8(i.CustomRaceTicketsCount);
    w.U16(i.CarUpgradesCount);
    w.U16(i.PendingCarUpgradesCount);
    w.U16(i.PendingCarCustomizationsCount);
    // The counts take 31 bytes, and this one makes the 32 that ReadIndex consumes.
    w.U8(0);

    // 11. The lists a to m.
    for (const ProfilePurchase& c : p.UnlockedCars) WritePurchase(w, c);
    for (const ProfilePurchase& t : p.UnlockedTracks) WritePurchase(w, t);
    for (const auto& r : p.Records) {
        w.U16(r->CarId);
        w.U16(r->TrackId);
        w.U32(r->SingleDrift);
        w.U32(r->AllDrifts);
        w.U32(r->Time);
        w.U32(r->Overtakes);
        w.U32(r->Coins);
        w.U8(r->Distance);
    }
    for (const ProfilePurchase& x : p.Purchases) WritePurchase(w, x);
    for (const ProfileCarCustomizationIds& c : s.Customizations) WriteParts(w, c);
    for (const auto& [track, t] : p.Trophies) {
        w.U16(track);
        // One bit per medal: bronze and gold without silver give 1 | 4 = 5.
        w.U8(static_cast<std::uint8_t>((t.Bronze ? 1 : 0) | (t.Silver ? 2 : 0) | (t.Gold ? 4 : 0)));
    }
    for (const ProfilePurchase& c : p.UnlockedTrackCategories) WritePurchase(w, c);
    for (const auto& u : p.PendingUnlocks) {
        w.U16(static_cast<std::uint16_t>(u->Id));
        w.U8(static_cast<std::uint8_t>(u->Type));
    }
    // Create has refused ids outside 0 to 65535, so the cast keeps the value.
    for (std::int32_t t : p.CustomRaceTickets) w.U16(static_cast<std::uint16_t>(t));
    for (const auto& u : p.CarUpgrades) {
        w.U16(u->CarId);
        w.U8(u->Power);
        w.U8(u->TopSpeed);
        w.U8(u->Control);
        w.U8(u->Braking);
        w.U8(u->Durability);
    }
    for (const auto& u : p.PendingCarUpgrades) {
        w.U16(u->CarId);
        w.U8(static_cast<std::uint8_t>(u->Type));
        w.U8(u->Stage);
        w.I64(u->StartedAt);
    }
    for (const ProfileCarCustomizationIdsOnWay& c : s.CustomizationsOnWay) {
        WriteParts(w, c);
        w.I64(c.StartedAt);
        w.I32(c.Duration);
    }

    // Statistics entries are counted in Length but have no bytes.
    std::uint64_t expected = std::uint64_t{kHeaderSize} + length - 40ull * i.StatisticsCount;
    if (w.Size() != expected)
        throw SaveFileException("Savefile length mismatch: wrote " + std::to_string(w.Size()) +
                                " bytes, expected " + std::to_string(expected) + ".");
}

// Version 8 shares ParseBody with the older versions; in must stand just past the header.
void Parse(ByteReader& in, Profile& profile, const Header& header) {
    SaveFileReader::ParseBody(in, profile, header.Version, header.Length);
}

}  // namespace Orrindale::Kestova::Saves::V8
