#pragma once
// What the profile file carries for features that live elsewhere: daily-goal targets, the
// wheelspin's loot table, the race-event slots, pending upgrade durations and visual parts by id.
// Each feature registers its implementation here when it loads; with none registered the file is
// still complete: goals keep the targets they were read with, the loot block is empty (8 bytes)
// and the three event slots are zero.
#include <array>
#include <cstdint>
#include <vector>

#include "saves/ProfileData.h"

namespace Orrindale::Kestova::Saves {

// Daily goals: the library's current target of a goal, and the fix-ups around reading.
class IDailyGoalTargets {
public:
    virtual ~IDailyGoalTargets() = default;
    // The goal's current target; nothing when the library does not know the id.
    virtual bool TryGetTarget(std::uint32_t id, std::uint32_t& target) const = 0;
    // Before a profile is read: every target back to its remotely configured value.
    virtual void ResetTargets() = 0;
    // After a profile was read: restores the targets the day's goals were assigned with.
    virtual void FixupTargets(ProfileDailyTasks& dailies, const std::vector<SaveFileTarget>& targets) = 0;
};

// The wheelspin's current deal as stored in the file: 1-based package and symbol ids.
struct LootDropState {
    std::int32_t Weight = 0;
    std::vector<std::uint32_t> Symbols;
    friend bool operator==(const LootDropState&, const LootDropState&) = default;
};

struct LootTableState {
    std::uint32_t PackageId = 0;  // 0 = no package loaded
    std::vector<LootDropState> Drops;
    friend bool operator==(const LootTableState&, const LootTableState&) = default;
};

class ILootTable {
public:
    virtual ~ILootTable() = default;
    virtual LootTableState Capture() const = 0;
    // Sizes of the configuration's lists, to check stored ids against.
    virtual std::uint32_t PackageCount() const = 0;
    virtual std::uint32_t SymbolCount() const = 0;
    // Called only with a package id in 1..PackageCount and symbol ids in 1..SymbolCount.
    virtual void Restore(const LootTableState& state) = 0;
};

// The race-event manager's previous, current and next slots; an empty slot is all zero.
class IRaceEventSlots {
public:
    virtual ~IRaceEventSlots() = default;
    virtual std::array<ProfileTrackEvent, 3> Capture() const = 0;
};

// The upgrade manager recomputes a pending upgrade's remaining wait after reading. StartedAt comes
// from the file and may be any value: measure with SaveClock::Elapsed, which cannot overflow.
class IUpgradeDurations {
public:
    virtual ~IUpgradeDurations() = default;
    virtual void InitDuration(ProfileCarUpgrade& upgrade, std::int64_t now) = 0;
};

// Cars and visual parts by numeric id, to turn stored ids into references and back.
class IVisualParts {
public:
    virtual ~IVisualParts() = default;
    virtual const CarPreset* FindCar(std::uint16_t id) const = 0;
    virtual std::uint16_t CarId(const CarPreset& car) const = 0;
    // Category indexes: 0 body colour, 1 details colour, 2 windows colour, 3 wheels, 4 wing,
    // 5 decals colour. Nothing when the car has no part with that id in the category.
    virtual const BasePart* FindPart(const CarPreset& car, int category, std::uint8_t id) const = 0;
};

// The features above plug into the profile file through the current engine (a service with
// defaults): the meta layer, tools and tests fill in the engine that reads and writes the file. A
// new engine has none, and with none (or no engine at all) the reader and writer keep what the
// file says.
struct SaveSeams {
    IDailyGoalTargets* DailyGoals = nullptr;
    ILootTable* LootTable = nullptr;
    IRaceEventSlots* RaceEvents = nullptr;
    IUpgradeDurations* Upgrades = nullptr;
    IVisualParts* VisualParts = nullptr;

    // The current engine's, to fill in.
    static SaveSeams& Current();
    // The current engine's, or none when no engine runs (the codec reads these).
    static const SaveSeams& Active();
};

}  // namespace Orrindale::Kestova::Saves
