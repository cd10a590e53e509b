/*
 * Defines the static pointers through which the save code reaches other systems; they start null
 * and ClearAll makes them null again, so users test them first.
 */
#include "saves/SaveSeams.h"

namespace Orrindale::Kestova::Saves {

IDailyGoalTargets* SaveSeams::DailyGoals = nullptr;
ILootTable* SaveSeams::LootTable = nullptr;
IRaceEventSlots* SaveSeams::RaceEvents = nullptr;
IUpgradeDurations* SaveSeams::Upgrades = nullptr;
IVisualParts* SaveSeams::VisualParts = nullptr;

void SaveSeams::ClearAll() {
    DailyGoals = nullptr;
    LootTable = nullptr;
    RaceEvents = nullptr;
    Upgrades = nullptr;
    VisualParts = nullptr;
}

}  // namespace Orrindale::Kestova::Saves
