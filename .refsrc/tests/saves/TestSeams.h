/*
 * Supplies in-memory answers for the interfaces the profile code calls out to, and builds a
 * filled-in profile to write and read back. The fakes either hand out values that a test sets or
 * record what they were given, so calls can be checked in both directions. The profile's ids fit
 * the fakes: its customized cars are among those FakeParts knows, and its part ids are zero or
 * within the range it resolves.
 */
#pragma once
// Small stand-ins for the features that plug into the profile file, and a rich profile that
// exercises every list.
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "fixtures/saves/FakeLootTable.h"
#include "saves/Profile.h"
#include "saves/SaveSeams.h"

namespace testing_support {

using namespace Orrindale::Kestova::Saves;

// A test fills targets beforehand; an id that is not in the map returns false and leaves the
// caller's target untouched. Fixups change nothing in the tasks: they are counted, and the latest
// list is copied for checking.
struct FakeGoals : IDailyGoalTargets {
    std::map<std::uint32_t, std::uint32_t> targets;
    std::vector<SaveFileTarget> fixedWith;
    int resets = 0;
    int fixups = 0;
    bool TryGetTarget(std::uint32_t id, std::uint32_t& target) const override {
        auto it = targets.find(id);
        if (it == targets.end()) return false;
        target = it->second;
        return true;
    }
    void ResetTargets() override { ++resets; }
    void FixupTargets(ProfileDailyTasks&, const std::vector<SaveFileTarget>& t) override {
        ++fixups;
        fixedWith = t;
    }
};

struct FakeEvents : IRaceEventSlots {
    std::array<ProfileTrackEvent, 3> slots{};
    std::array<ProfileTrackEvent, 3> Capture() const override { return slots; }
};

// Configured duration of every stage: 100 s per stage number + 100.
struct FakeUpgrades : IUpgradeDurations {
    // The time passed on each call, in call order, so a test can check which clock value was used.
    std::vector<std::int64_t> nows;
    void InitDuration(ProfileCarUpgrade& u, std::int64_t now) override {
        nows.push_back(now);
        float configured = 100.0f * (u.Stage + 1);
        // Stores the time left, not the full length: stage 3 is configured at 400 s, so 150 s
        // after the start 250 remain, and zero once the time is up. The times are subtracted as
        // integers first, because a float cannot hold values of this size to the second.
        u.Duration = std::max(0.0f, configured - static_cast<float>(now - u.StartedAt));
    }
};

}  // namespace testing_support

// Cars are opaque to the profile; tests only need distinct addresses.
class CarPreset {
public:
    explicit CarPreset(std::uint16_t id) : Id(id) {}
    std::uint16_t Id;
};

namespace testing_support {

// CarPreset and the parts are held by pointer, so the addresses handed out stay valid as long as
// this object lives.
struct FakeParts : IVisualParts {
    std::vector<std::unique_ptr<CarPreset>> cars;
    std::vector<std::unique_ptr<BasePart>> parts;  // every id 1..20 exists for every car and category
    FakeParts() {
        for (std::uint16_t id : {3, 5, 9}) cars.push_back(std::make_unique<CarPreset>(id));
        for (std::uint32_t id = 1; id <= 20; ++id) parts.push_back(std::make_unique<BasePart>(id));
    }
    const CarPreset* FindCar(std::uint16_t id) const override {
        for (const auto& c : cars)
            if (c->Id == id) return c.get();
        return nullptr;
    }
    std::uint16_t CarId(const CarPreset& car) const override { return car.Id; }
    const BasePart* FindPart(const CarPreset&, int, std::uint8_t id) const override {
        // Ids start at one and the vector at zero, so id 20 is element 19. Car and category are
        // ignored, so the same id gives the same pointer everywhere; zero and anything above 20
        // give null.
        return id >= 1 && id <= 20 ? parts[id - 1u].get() : nullptr;
    }
};

// Every list non-empty, every field away from its default.
inline std::shared_ptr<Profile> RichProfile() {
    auto p = std::make_shared<Profile>();
    // Differs on every call, so two rich profiles are never equal in this field.
    p->PlayerId = Guid::NewGuid();
    p->Created = 1'600'000'000;
    p->TimePlayed = 123456;
    // Each of the eight bytes is different, so a lost or swapped byte shows up.
    p->Coins = 0x1122334455667788ull;
    p->GoldBars = 999;
    p->LastCarId = 5;
    p->Tires = 7;
    // This value and the countdown below are exact in binary, so they can be compared for equality
    // after a round trip.
    p->TireHealth = 12.5f;
    p->FreeTireCountdown = 300.25f;
    p->FreeCoinsClaimed = 2;
    p->FreeCoinsLastClaimAt = 1'650'000'001;
    p->DailyBonusDays = 6;
    p->DailyBonusLastAt = 1'650'000'002;
    p->DailyBonusRewardsClaimed = 0x15;
    p->DailyBonusDoublesClaimed = 0x05;
    p->DailyBonusTotalRewardsClaimed = 40;
    p->DailyBonusTotalDoublesClaimed = 11;
    p->DailyTasks.Timestamp = 1'650'000'003;
    p->DailyTasks.Rerolls = 1;
    for (std::uint32_t id : {11u, 22u, 33u}) p->DailyTasks.Tasks.push_back(ProfileDailyTask::Create(id));
    p->DailyTasks.Tasks[0]->Progress = 50;
    // The three tasks end in different states: rewarded, rewarded and doubled, and untouched.
    p->DailyTasks.Tasks[0]->Completed = true;
    p->DailyTasks.Tasks[0]->Rewarded = true;
    p->DailyTasks.Tasks[1]->Completed = true;
    p->DailyTasks.Tasks[1]->Rewarded = true;
    p->DailyTasks.Tasks[1]->Doubled = true;
    p->Wheelspins = {4, 17, 2, 1'650'000'004};
    p->TrackEventTicket = true;
    p->FirstEventAt = 1'640'000'000;
    p->UnlockedCars = {{3, 100}, {5, 101}};
    p->UnlockedTrackCategories = {{1, 102}};
    p->UnlockedTracks = {{1, 103}, {2, 104}, {7, 105}};
    for (int k = 0; k < 2; ++k) {
        auto r = std::make_unique<ProfileRecords>();
        *r = ProfileRecords{std::uint16_t(3 + k), 1, 1000u + k, 5000, 61000, 7, 88, 4321};
        p->Records.push_back(std::move(r));
    }
    p->Statistics.resize(2);
    p->Purchases = {{40, 106}};
    p->Trophies[1] = {true, true, false};
    p->Trophies[2] = {true, false, true};
    auto u = ProfilePendingUnlock::Create();
    u->Id = 7;
    u->Type = ProfileUnlockType::Track;
    p->PendingUnlocks.push_back(std::move(u));
    auto c = ProfilePendingUnlock::Create();
    c->Id = 2;
    c->Type = ProfileUnlockType::TrackCategory;
    p->PendingUnlocks.push_back(std::move(c));
    p->CustomRaceTickets = {2, 7};
    auto up = ProfileCarUpgrades::Create(3);
    // Five different levels, so fields read back in the wrong order are noticed.
    up->Power = 1;
    up->TopSpeed = 2;
    up->Control = 3;
    up->Braking = 4;
    up->Durability = 5;
    p->CarUpgrades.push_back(std::move(up));
    auto pending = std::make_unique<ProfileCarUpgrade>();
    *pending = ProfileCarUpgrade{3, CarTuningType::Control, 3, 0.0f, 1'650'000'100};
    p->PendingCarUpgrades.push_back(std::move(pending));
    // A zero stands for no part, as FakeParts finds none for it.
    p->CarCustomizationsIds = {{3, 1, 2, 3, 4, 5, 6}, {5, 0, 0, 9, 0, 0, 20}};
    ProfileCarCustomizationIdsOnWay way;
    // The cast assigns just the base class fields; the start and duration are set separately
    // below.
    static_cast<ProfileCarCustomizationIds&>(way) = {9, 7, 0, 0, 8, 0, 1};
    way.StartedAt = 1'650'000'200;
    way.Duration = 900;
    p->CarCustomizationsIdsOnWay = {way};
    return p;
}

}  // namespace testing_support
