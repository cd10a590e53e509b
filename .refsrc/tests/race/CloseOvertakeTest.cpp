// Close overtakes: the zone around a traffic car and the player's statistics, the bonus coins of
// the race's statistics, and the coin and bonus assets as the game ships them.
#include <gtest/gtest.h>

#include <memory>

#include "car/RaceLink.h"
#include "car/handling/CarController.h"
#include "core/RemoteConfigRegistry.h"
#include "core/balance/DriftDifficultySettings.h"
#include "core/balance/DriftRegimeSettings.h"
#include "core/balance/MultiplierSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "race/BonusCoins.h"
#include "race/CarCollision.h"
#include "race/CarStatistics.h"
#include "race/CloseOvertake.h"
#include "race/CloseOvertakes.h"
#include "race/EarnedCoinsCoeficients.h"
#include "race/StatisticsRace.h"

using engine::Vector3;
using Orrindale::Kestova::CloseOvertake;
namespace Data = Orrindale::Kestova::Data;

namespace {

// A race that counts as started from the outset and runs until `ended` is set. Both multipliers
// are 1, so they leave scores unscaled, and the settings objects are plain members that a test can
// reach.
struct TestRace : StatisticsRace {
    bool ended = false;
    engine::CallbackList<> start, end;
    GameBalance::DriftRegimeSettings regime;
    GameBalance::MultiplierSettings multipliers;
    GameBalance::DriftDifficultySettings difficulty;
    bool RaceIsStarted() const override { return true; }
    bool RaceIsEnded() const override { return ended; }
    engine::CallbackList<>& OnStartRaceAction() override { return start; }
    engine::CallbackList<>& OnEndRaceAction() override { return end; }
    GameBalance::DriftRegimeSettings* DriftRegime() const override {
        // Inside a const method the member is const, but the interface hands out a mutable
        // pointer. The cast is valid because the race object itself is not declared const.
        return const_cast<GameBalance::DriftRegimeSettings*>(&regime);
    }
    GameBalance::MultiplierSettings* MultiplierSettings() const override {
        return const_cast<GameBalance::MultiplierSettings*>(&multipliers);
    }
    GameBalance::DriftDifficultySettings* DriftDifficultySettings() const override {
        return const_cast<GameBalance::DriftDifficultySettings*>(&difficulty);
    }
    float CarMultiplier() const override { return 1.0f; }
    float TrackMultiplier() const override { return 1.0f; }
};

// Whose car is the player's.
struct TestLink : RaceLink {
    const engine::GameObject* player = nullptr;
    // Compares addresses, not names or contents. While `player` is null no car matches.
    bool IsPlayerCar(const engine::GameObject& car) const override { return &car == player; }
};

// Sets up one player car, one other car and one zone, and calls the zone's trigger methods
// directly, so no physics step is needed. The player's speed and drift state are set by hand
// before each entry.
class CloseZone : public testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
        link.player = &playerObject;
        engine.Services().Provide<RaceLink>(link);
        player = &playerObject.AddComponent<::CarController>();
        player->SetEnabled(false);  // scripted: its speed is set by hand
        playerBody = &playerObject.AddComponent<engine::BoxCollider>();
        otherBody = &otherObject.AddComponent<engine::BoxCollider>();
        stats = std::make_unique<CarStatisticsDriftRegime>(*player, race);
        // The zone gets the statistics through this static source. The lambda reads the pointer
        // when it is called and captures the fixture, so it has to be cleared before the fixture
        // goes away.
        CloseOvertake::SetStatisticsSource([this] { return stats.get(); });
        zoneObject = &engine::GameObject::Create("Close zone");
        // The object stays inactive until the component has its rule, so the zone is never active
        // without a configuration.
        zoneObject->SetActive(false);
        zone = &zoneObject->AddComponent<CloseOvertake>();
        zone->config = &rule;
        zoneObject->SetActive(true);
    }
    void TearDown() override {
        // The zone is destroyed first, while the statistics and the source it uses still exist;
        // only then are those taken away.
        engine::GameObject::Destroy(*zoneObject);
        CloseOvertake::SetStatisticsSource(nullptr);
        stats.reset();
        engine::Resources::UnloadAll();
    }

    // The player passes through the zone at `kmh`, drifting or not.
    void Pass(float kmh, bool drifting) {
        // The car's speed is in metres per second while the tests and the rule use km/h: 108 km/h
        // becomes 30.
        player->CurrentSpeed = kmh / 3.6f;
        stats->InDrift = drifting;
        zone->OnTriggerEnter(*playerBody);
        zone->OnTriggerExit(*playerBody);
    }
    // Fires the event that a collision would raise, with an empty collision, so no second body has
    // to hit the car.
    void CancelDrift() { stats->DriftCanceled.Invoke(CarCollision{}); }

    // Declared first because the two game objects below are created by member initialisers, which
    // run in declaration order and before SetUp. It is also destroyed last.
    engine::Engine engine;
    TestRace race;
    TestLink link;
    Data::CloseOvertakes rule;
    engine::GameObject& playerObject = engine::GameObject::Create("Player");
    engine::GameObject& otherObject = engine::GameObject::Create("Other car");
    ::CarController* player = nullptr;
    engine::BoxCollider* playerBody = nullptr;
    engine::BoxCollider* otherBody = nullptr;
    std::unique_ptr<CarStatisticsDriftRegime> stats;
    engine::GameObject* zoneObject = nullptr;
    CloseOvertake* zone = nullptr;
};

TEST_F(CloseZone, EntryIsJudgedBySpeedAndDriftWhenEntering) {
    struct Case {
        bool mustDrift;
        float minSpeed, kmh;
        bool drifting;
        int counted;
    };
    const Case cases[] = {
        {false, 60, 60, false, 1},                                // exactly the lowest speed counts
        {false, 60, 59.9f, false, 0}, {false, 60, 120, true, 1},  // drifting does no harm without the rule
        {true, 60, 120, false, 0},                                // must drift, does not
        {true, 60, 120, true, 1},     {true, 60, 40, true, 0},    // drifting, too slow
        {false, 0, 0, false, 1},  // even a standing pass, with no lowest speed
    };
    for (const Case& c : cases) {
        // The zone holds a pointer to this rule, so changing it in place applies from the next
        // entry.
        rule.MustBeInDrift = c.mustDrift;
        rule.MinSpeed = c.minSpeed;
        // The statistics live on through all the cases, so the count is cleared to let each case
        // expect 0 or 1.
        stats->CloseOvertakes = 0;
        zoneObject->SetActive(false);
        zoneObject->SetActive(true);  // a new life of the traffic car
        Pass(c.kmh, c.drifting);
        EXPECT_EQ(stats->CloseOvertakes, c.counted)
            << "must drift " << c.mustDrift << ", min " << c.minSpeed << ", at " << c.kmh;
    }
}

TEST_F(CloseZone, DriftingThatStartsInsideTheZoneDoesNotCountButAFreshEntryDoes) {
    rule.MustBeInDrift = true;
    rule.MinSpeed = 50;
    // 30 m/s is 108 km/h, well above the lowest speed of 50, so only the missing drift can refuse
    // the first entry.
    player->CurrentSpeed = 30.0f;
    stats->InDrift = false;
    zone->OnTriggerEnter(*playerBody);
    stats->InDrift = true;  // starts drifting inside
    zone->OnTriggerExit(*playerBody);
    EXPECT_EQ(stats->CloseOvertakes, 0);
    // The drift is already on at this second entry, so it qualifies. The refused pass did not use
    // up the zone.
    zone->OnTriggerEnter(*playerBody);
    zone->OnTriggerExit(*playerBody);
    EXPECT_EQ(stats->CloseOvertakes, 1);
}

TEST_F(CloseZone, ACollisionInsideTheZoneLosesTheOvertake) {
    rule.MinSpeed = 50;
    player->CurrentSpeed = 30.0f;
    zone->OnTriggerEnter(*playerBody);
    CancelDrift();
    zone->OnTriggerExit(*playerBody);
    EXPECT_EQ(stats->CloseOvertakes, 0);
    // The flag that marks the zone as paid must stay clear, or the pass below would earn nothing.
    EXPECT_FALSE(zone->overtaken);
    // Re-entering afterwards can still qualify.
    Pass(108.0f, false);
    EXPECT_EQ(stats->CloseOvertakes, 1);
}

TEST_F(CloseZone, EachLifeOfATrafficCarPaysOnceAndOnlyThePlayerCounts) {
    rule.MinSpeed = 50;
    Pass(100.0f, false);
    // A second pass in the same life, equally fast, adds nothing.
    Pass(100.0f, false);
    EXPECT_EQ(stats->CloseOvertakes, 1);
    // Another car brushing past changes nothing.
    zoneObject->SetActive(false);
    zoneObject->SetActive(true);
    // The zone has just been renewed and could pay, so the other car is refused for not being the
    // player's, not because the zone was spent.
    zone->OnTriggerEnter(*otherBody);
    zone->OnTriggerExit(*otherBody);
    EXPECT_EQ(stats->CloseOvertakes, 1);
    // Back from the pool: it pays again.
    Pass(100.0f, false);
    // This also shows that the other car did not use up the renewed life, since the count would
    // then have stayed at 1.
    EXPECT_EQ(stats->CloseOvertakes, 2);
}

TEST_F(CloseZone, OvertakesAfterTheFinishAreIgnoredAndChangesAreAnnounced) {
    rule.MinSpeed = 50;
    int announced = 0;
    stats->CloseOvertakesChanged.AddListener("test", [&] { ++announced; });
    Pass(100.0f, false);
    EXPECT_EQ(announced, 1);
    stats->ForceFinishRace();
    // Renews the zone so that the earlier payment cannot explain the missing count; only the
    // finished race can.
    zoneObject->SetActive(false);
    zoneObject->SetActive(true);
    Pass(100.0f, false);
    EXPECT_EQ(stats->CloseOvertakes, 1);
    EXPECT_EQ(announced, 1);
}

TEST_F(CloseZone, TheRaceStatisticsPayTheirBonusByTheBonusConfiguration) {
    BonusCoins bonus;
    bonus.ScoreMultiplier = 1.25f;
    Orrindale::Kestova::AI::CarStatistics withBonus(*player, race, &bonus);
    // 3195 × 1.25 is 3993.75 and the result is 3993, so the fraction is dropped, not rounded.
    EXPECT_EQ(withBonus.CalculateBonusCoins(3195.0f), 3993);
    // Changed after the statistics were built and still applied: 3195 × 2 is 6390, so the
    // multiplier is read at each calculation.
    bonus.ScoreMultiplier = 2.0f;
    EXPECT_EQ(withBonus.CalculateBonusCoins(3195.0f), 6390);
    Orrindale::Kestova::AI::CarStatistics without(*player, race, nullptr);
    EXPECT_EQ(without.CalculateBonusCoins(3195.0f), 3993);  // the base rule: × 1.25
}

TEST(CoinAssets, ShippedCoefficientsCoverEveryMultiplierAndRegisterTheirKeys) {
    engine::Engine engine;
    engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
    auto* coefficients = engine::Resources::Load<EarnedCoinsCoeficients>(EarnedCoinsCoeficients::kAssetPath);
    auto* regime = engine::Resources::Load<GameBalance::DriftRegimeSettings>("Balance/DriftRegime");
    auto* bonus = engine::Resources::Load<BonusCoins>(BonusCoins::kAssetPath);
    auto* rule = engine::Resources::Load<Data::CloseOvertakes>(Data::CloseOvertakes::kAssetPath);
    // The pointers are checked with ASSERT because the lines below dereference them; a missing
    // asset ends the test here.
    ASSERT_NE(coefficients, nullptr);
    ASSERT_NE(regime, nullptr);
    ASSERT_NE(bonus, nullptr);
    ASSERT_NE(rule, nullptr);
    // Index 0 up to the highest multiplier the drift scoring reaches.
    EXPECT_EQ(coefficients->MaxMultiplier.size(), static_cast<std::size_t>(regime->MaxMultiplier()) + 1);
    EXPECT_EQ(bonus->Calculate(3195.0f), 3993);
    EXPECT_GT(rule->MinSpeed, 0.0f);

    RemoteConfigRegistry registry;
    coefficients->RegisterRemoteKeys(registry);
    bonus->RegisterRemoteKeys(registry);
    EXPECT_TRUE((registry.Find("coins_coef_best_drift_score") != nullptr));
    // One key is registered for each index. With 5 present and 6 absent, the highest multiplier is
    // 5 and the list has six entries.
    EXPECT_TRUE((registry.Find("coins_coef_max_multiplier_5") != nullptr));
    EXPECT_FALSE((registry.Find("coins_coef_max_multiplier_6") != nullptr));
    EXPECT_TRUE((registry.Find("bonus_coins_score_multiplier") != nullptr));
    // Unloads only after the last use of the loaded assets, and while the engine still exists.
    engine::Resources::UnloadAll();
}

}  // namespace
