#pragma once
// Version 8 of the profile file, the one the game writes: a 32-byte header, fixed sections with
// two variable blocks (daily goals, loot table), a count index and the lists in index order.
// Little-endian and packed throughout. The sections and records are described in
// ProfileFields.h; this is the writer and the lengths.
#include <array>
#include <cstdint>
#include <vector>

#include "saves/ByteReader.h"
#include "saves/ByteWriter.h"
#include "saves/Profile.h"
#include "saves/ProfileFields.h"
#include "saves/SaveSeams.h"

namespace Orrindale::Kestova::Saves::V8 {

inline constexpr std::uint16_t kVersion = 8;
inline constexpr std::uint16_t kEndianess = 0x1001;
inline constexpr std::uint32_t kHeaderSize = 32;
// What the header's Length counts for each statistics entry, although none has bytes.
inline constexpr std::uint32_t kStatisticsRecordSize = 40;

struct Header {
    std::uint16_t Endianess = kEndianess;
    std::uint16_t Version = kVersion;
    std::int64_t Timestamp = 0;
    std::uint32_t Length = 0;
};

// What the writer takes from the features that own it, gathered before the first byte is
// written: each daily goal with its target, the loot table, the race-event slots and the
// installed looks as ids.
struct Snapshot {
    DailyGoalsBlock DailyGoals;
    LootTableState Loot;
    std::array<ProfileTrackEvent, 3> Events{};
    std::vector<ProfileCarCustomizationIds> Customizations;
    std::vector<ProfileCarCustomizationIdsOnWay> CustomizationsOnWay;

    static Snapshot Create(const Profile& profile);
    FileBody<const Profile> Body(const Profile& profile) const;
};

// The fixed sections' bytes: everything of the body but the daily goals, the loot table's drops
// and the lists (207).
std::uint32_t FixedLength();
std::uint64_t LootBlockSize(const LootTableState& loot);
// The header's Length: the body's byte count, a statistics entry counting 40 bytes although none
// are written.
std::uint64_t CalculateLength(const FileBody<const Profile>& body);
// Bytes of the whole version 8 file of this profile; throws when the profile cannot be written.
std::int32_t Size(const Profile& profile);

// Header and body; throws SaveFileException (nothing useful is left in `out` then).
void Write(ByteWriter& out, const Profile& profile, std::int64_t now);
// A version 8 body whose header has been consumed.
void Parse(ByteReader& in, Profile& profile, const Header& header);

}  // namespace Orrindale::Kestova::Saves::V8
