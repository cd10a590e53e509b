#pragma once
// Version 8 of the profile file, the one the game writes: a 32-byte header, fixed sections with
// two variable blocks (daily goals, loot table), a count index and the lists in index order.
// Little-endian and packed throughout.
#include <array>
#include <cstdint>
#include <vector>

#include "saves/ByteReader.h"
#include "saves/ByteWriter.h"
#include "saves/Profile.h"
#include "saves/SaveSeams.h"

namespace Orrindale::Kestova::Saves::V8 {

inline constexpr std::uint16_t kVersion = 8;
inline constexpr std::uint16_t kEndianess = 0x1001;
inline constexpr std::uint32_t kHeaderSize = 32;
// Fixed sections 1 to 5, 7, 9 and 10: 64 + 9 + 9 + 16 + 12 + 17 + 48 + 32.
inline constexpr std::uint32_t kFixedLength = 207;

struct Header {
    std::uint16_t Endianess = kEndianess;
    std::uint16_t Version = kVersion;
    std::int64_t Timestamp = 0;
    std::uint32_t Length = 0;
};

struct Index {
    std::uint16_t UnlockedCarsCount = 0;
    std::uint16_t UnlockedTracksCount = 0;
    std::uint32_t RecordsCount = 0;
    std::uint32_t StatisticsCount = 0;
    std::uint32_t PurchasesCount = 0;
    std::uint16_t CarCustomizationsCount = 0;
    std::uint16_t TrophiesCount = 0;
    std::uint16_t UnlockedTrackCategoriesCount = 0;
    std::uint16_t PendingUnlocksCount = 0;
    std::uint8_t CustomRaceTicketsCount = 0;
    std::uint16_t CarUpgradesCount = 0;
    std::uint16_t PendingCarUpgradesCount = 0;
    std::uint16_t PendingCarCustomizationsCount = 0;
};

// Everything the writer needs, gathered and checked before the first byte is written: counts and
// narrowed ids that do not fit their fields fail here (SaveFileException) instead of wrapping.
struct Snapshot {
    V8::Index Counts;
    std::vector<std::uint32_t> Targets;  // one per daily goal, in list order
    LootTableState Loot;
    std::array<ProfileTrackEvent, 3> Events{};
    std::vector<ProfileCarCustomizationIds> Customizations;
    std::vector<ProfileCarCustomizationIdsOnWay> CustomizationsOnWay;

    static Snapshot Create(const Profile& profile);
};

std::uint64_t LootBlockSize(const LootTableState& loot);
// The header's Length: the body's byte count (a statistics entry counts 40 bytes although none
// are written).
std::uint64_t CalculateLength(const Index& index, std::uint32_t tasks, std::uint64_t lootBlockSize);
// Bytes of the whole version 8 file of this profile; throws when the profile cannot be written.
std::int32_t Size(const Profile& profile);

// Header and body; throws SaveFileException (nothing useful is left in `out` then).
void Write(ByteWriter& out, const Profile& profile, std::int64_t now);
// A version 8 body whose header has been consumed.
void Parse(ByteReader& in, Profile& profile, const Header& header);

}  // namespace Orrindale::Kestova::Saves::V8
