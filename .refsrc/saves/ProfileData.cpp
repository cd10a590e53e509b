/*
 * Creates profile records in their starting state, and packs the tutorial flags into an integer
 * and back. Purchases are returned by value, the other records as unique_ptr, ready for the lists
 * that own them.
 */
#include "saves/ProfileData.h"

#include "saves/SaveClock.h"

namespace Orrindale::Kestova::Saves {

ProfilePurchase ProfilePurchase::Create(std::uint16_t id) {
    return ProfilePurchase{id, SaveClock::Now()};
}

std::unique_ptr<ProfilePendingUnlock> ProfilePendingUnlock::Create() {
    return std::make_unique<ProfilePendingUnlock>();
}

std::unique_ptr<ProfileCarUpgrades> ProfileCarUpgrades::Create(std::uint16_t carId) {
    auto u = std::make_unique<ProfileCarUpgrades>();
    u->CarId = carId;
    return u;
}

std::uint8_t ProfileCarUpgrades::Level(CarTuningType type) const {
    return TuningTrackOf(*this, type);
}

std::uint8_t& ProfileCarUpgrades::Level(CarTuningType type) {
    return TuningTrackOf(*this, type);
}

std::unique_ptr<ProfileDailyTask> ProfileDailyTask::Create(std::uint32_t id) {
    auto t = std::make_unique<ProfileDailyTask>();
    t->Id = id;
    return t;
}

// Each flag needs the same bit here as in FromBits; NewDailyTasks with GatesEvent gives 2 + 4 = 6.
int ProfileTutorials::ToBits() const {
    return (OpenDailyTasks ? 1 : 0) | (NewDailyTasks ? 2 : 0) | (GatesEvent ? 4 : 0) |
           (LongDriftEvent ? 8 : 0);
}

// Bits above 8 are ignored, so 22 (16 + 4 + 2) reads the same as 6.
ProfileTutorials ProfileTutorials::FromBits(int bits) {
    ProfileTutorials t;
    t.OpenDailyTasks = (bits & 1) != 0;
    t.NewDailyTasks = (bits & 2) != 0;
    t.GatesEvent = (bits & 4) != 0;
    t.LongDriftEvent = (bits & 8) != 0;
    return t;
}

}  // namespace Orrindale::Kestova::Saves
