#pragma once
// The plain records a Profile is made of. Widths are the in-memory widths; the file layout is the
// save file's business.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/framework/CarTuningType.h"

// Car definitions belong to the car framework (global namespace); the profile only refers to them.
class CarPreset;

namespace Orrindale::Kestova::Saves {

// Owned records whose identity matters (callers keep pointers to them across frames).
template <class T>
using RecordList = std::vector<std::unique_ptr<T>>;

enum class ProfileUnlockType : std::uint8_t { None = 0, Track = 1, TrackCategory = 2 };

// The car framework's tuning kinds (the file stores their values).
using CarTuningType = ::CarTuningType;

enum class TrackEventTrophy : std::int32_t { None = 0, Bronze = 1, Silver = 2, Gold = 3 };
enum class TrackEventRewardState : std::uint8_t { None = 0, Earned = 1, Claimed = 2, Doubled = 3 };

struct ProfilePurchase {
    std::uint16_t Id = 0;
    std::int64_t Timestamp = 0;

    static ProfilePurchase Create(std::uint16_t id);  // stamped now
    friend bool operator==(const ProfilePurchase&, const ProfilePurchase&) = default;
};

struct ProfileRecords {
    std::uint16_t CarId = 0;
    std::uint16_t TrackId = 0;
    std::uint32_t SingleDrift = 0;
    std::uint32_t AllDrifts = 0;
    std::uint32_t Time = 0;  // milliseconds; 0 = no time yet
    std::uint32_t Overtakes = 0;
    std::uint8_t Distance = 0;  // percent of the track
    std::uint32_t Coins = 0;
    friend bool operator==(const ProfileRecords&, const ProfileRecords&) = default;
};

struct ProfileStatistics {};

// The statistics entries carry no data: only how many there are is kept, as a number, so a huge
// count read from a file costs no memory.
class ProfileStatisticsList {
public:
    std::uint64_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    void clear() { count_ = 0; }
    void push_back(const ProfileStatistics&) { ++count_; }
    void resize(std::uint64_t n) { count_ = n; }
    friend bool operator==(const ProfileStatisticsList&, const ProfileStatisticsList&) = default;

private:
    std::uint64_t count_ = 0;
};

struct ProfileTrophies {
    bool Bronze = false;
    bool Silver = false;
    bool Gold = false;
    friend bool operator==(const ProfileTrophies&, const ProfileTrophies&) = default;
};

struct ProfilePendingUnlock {
    std::uint32_t Id = 0;
    ProfileUnlockType Type = ProfileUnlockType::None;

    static std::unique_ptr<ProfilePendingUnlock> Create();
    friend bool operator==(const ProfilePendingUnlock&, const ProfilePendingUnlock&) = default;
};

struct ProfileCarUpgrades {
    std::uint16_t CarId = 0;
    std::uint8_t Power = 0;
    std::uint8_t TopSpeed = 0;
    std::uint8_t Control = 0;
    std::uint8_t Braking = 0;
    std::uint8_t Durability = 0;

    static std::unique_ptr<ProfileCarUpgrades> Create(std::uint16_t carId);
    std::uint8_t Level(CarTuningType type) const;
    std::uint8_t& Level(CarTuningType type);
    friend bool operator==(const ProfileCarUpgrades&, const ProfileCarUpgrades&) = default;
};

struct ProfileCarUpgrade {
    std::uint16_t CarId = 0;
    CarTuningType Type = CarTuningType::Power;
    std::uint8_t Stage = 0;
    float Duration = 0.0f;  // seconds left; not stored in the file
    std::int64_t StartedAt = 0;
    friend bool operator==(const ProfileCarUpgrade&, const ProfileCarUpgrade&) = default;
};

// A visual part as the profile sees it: only its numeric id. The tuning feature derives its part
// kinds from this. Ids stored in the file must fit in one byte.
class BasePart {
public:
    explicit BasePart(std::uint32_t id = 0) : Id(id) {}
    virtual ~BasePart() = default;
    std::uint32_t Id;
};

// The six visual categories in file order of the part bytes.
struct ProfileCarCustomization {
    const CarPreset* Car = nullptr;
    const BasePart* BodyColor = nullptr;  // absent = stock part
    const BasePart* DetailsColor = nullptr;
    const BasePart* WindowsColor = nullptr;
    const BasePart* DecalsColor = nullptr;
    const BasePart* WheelsType = nullptr;
    const BasePart* WingType = nullptr;
};

struct ProfileCarCustomizationOnWay : ProfileCarCustomization {
    std::int64_t StartedAt = 0;
    std::int32_t Duration = 0;  // seconds
    float Timer = 0.0f;         // run-time countdown, not stored
};

struct ProfileCarCustomizationIds {
    std::uint16_t CarId = 0;
    std::uint8_t BodyColorId = 0;  // 0 = none
    std::uint8_t DetailsColorId = 0;
    std::uint8_t WindowsColorId = 0;
    std::uint8_t DecalsColorId = 0;
    std::uint8_t WheelsTypeId = 0;
    std::uint8_t WingTypeId = 0;
    friend bool operator==(const ProfileCarCustomizationIds&, const ProfileCarCustomizationIds&) = default;
};

struct ProfileCarCustomizationIdsOnWay : ProfileCarCustomizationIds {
    std::int64_t StartedAt = 0;
    std::int32_t Duration = 0;
    friend bool operator==(const ProfileCarCustomizationIdsOnWay&,
                           const ProfileCarCustomizationIdsOnWay&) = default;
};

struct ProfileDailyTask {
    std::uint32_t Id = 0;
    std::uint32_t Progress = 0;
    bool Completed = false;
    bool Rewarded = false;
    bool Doubled = false;

    static std::unique_ptr<ProfileDailyTask> Create(std::uint32_t id);
    friend bool operator==(const ProfileDailyTask&, const ProfileDailyTask&) = default;
};

// A goal's target as stored in the file, handed from the reader to the daily-goal feature.
struct SaveFileTarget {
    std::uint32_t Id = 0;
    std::uint32_t Target = 0;
    friend bool operator==(const SaveFileTarget&, const SaveFileTarget&) = default;
};

struct ProfileDailyTasks {
    std::int64_t Timestamp = 0;  // when the current goals were generated
    std::uint8_t Rerolls = 0;
    RecordList<ProfileDailyTask> Tasks;
    // Run-time only: the targets the file was read with, so that a goal the library no longer
    // knows is written back with its old target instead of blocking every save.
    std::vector<SaveFileTarget> FileTargets;
};

struct ProfileWheelspins {
    std::uint32_t Spins = 0;
    std::uint32_t TotalUsed = 0;
    std::uint8_t FreeSpinsClaimed = 0;
    std::int64_t FreeSpinsLastClaimAt = 0;
    friend bool operator==(const ProfileWheelspins&, const ProfileWheelspins&) = default;
};

struct ProfileTutorials {
    bool OpenDailyTasks = false;  // bit 1 of the "Tutorials" key
    bool NewDailyTasks = false;   // bit 2
    bool GatesEvent = false;      // bit 4
    bool LongDriftEvent = false;  // bit 8

    int ToBits() const;
    static ProfileTutorials FromBits(int bits);
    friend bool operator==(const ProfileTutorials&, const ProfileTutorials&) = default;
};

struct ProfileTrackers {
    bool PlayTime = false;
    std::int32_t LastPlayTime = 0;
    friend bool operator==(const ProfileTrackers&, const ProfileTrackers&) = default;
};

struct ProfileTrackEvent {
    std::uint16_t EventId = 0;
    std::int32_t TrackId = 0;
    std::int32_t CategoryId = 0;
    std::int64_t StartAt = 0;
    std::uint8_t Rewards = 0;  // three TrackEventRewardState values, 2 bits each: bronze, silver, gold
    friend bool operator==(const ProfileTrackEvent&, const ProfileTrackEvent&) = default;
};

// One race's results in the units of ProfileRecords.
struct RaceStats {
    std::uint32_t SingleDrift = 0;
    std::uint32_t AllDrifts = 0;
    std::uint32_t Time = 0;
    std::uint32_t Overtakes = 0;
    std::uint8_t Distance = 0;
    std::uint32_t Coins = 0;
};

// Which records a race improved.
struct NewRecords {
    bool SingleDrift = false;
    bool AllDrifts = false;
    bool Time = false;
    bool Overtakes = false;
    bool Distance = false;
    bool Coins = false;
    friend bool operator==(const NewRecords&, const NewRecords&) = default;
};

}  // namespace Orrindale::Kestova::Saves
