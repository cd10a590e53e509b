// Damage and health of the player's car: the damage table, the invulnerability window, the health
// bar's lagging segment and the engine smoke.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "race/CarDamage.h"
#include "race/DamageSystem.h"
#include "race/EngineSmokes.h"
#include "race/HealthEvent.h"
#include "race/hud/HealthBar.h"

namespace {

// Direction runs from -1 (nose first) through 0 (the side) to 1 (from behind), and
// CarDamage::DirectionOf sorts it into sides. Source defaults to traffic, which is priced from the
// rows of the table.
CarCollision Hit(float velocity, float direction, CollisionSource source = CollisionSource::Traffic) {
    CarCollision hit;
    hit.Source = source;
    hit.Velocity = velocity;
    hit.Direction = direction;
    return hit;
}

// Frontal: [0, 5) 0, [5, 10) 2, [10, 20) 3; Sideways [0, 8) 1; Back [0, 100) 0.5. Signposts 4.
std::unique_ptr<CarDamage> Table() {
    auto table = std::make_unique<CarDamage>();
    // The order of the rows matters because the first match wins: if the search ever took a later
    // one, a frontal hit at 7 would cost 9 instead of 2.
    table->intervals = {
        {CollisionDirection::Frontal, 0.0f, 5.0f, 0.0f},   {CollisionDirection::Frontal, 5.0f, 10.0f, 2.0f},
        {CollisionDirection::Frontal, 5.0f, 10.0f, 9.0f},  // shadowed by the row before
        {CollisionDirection::Frontal, 10.0f, 20.0f, 3.0f}, {CollisionDirection::Sideways, 0.0f, 8.0f, 1.0f},
        {CollisionDirection::Back, 0.0f, 100.0f, 0.5f},
    };
    // None of the rows charges 4, so a signpost's price can't be confused with one from the table.
    table->signpostDamage = 4.0f;
    table->invulnerability = 0.5f;
    return table;
}

}  // namespace

TEST(CarDamage, PricesAHitBySideAndSpeed) {
    struct Case {
        const char* name;
        CarCollision hit;
        CollisionDirection side;
        float damage;
    };
    // The cases sit on the edges of the rules. A direction strictly below -0.5 is frontal,
    // strictly above 0.5 is from behind, and both bounds themselves count as the side. A speed
    // that matches no row costs 0, so a frontal hit at 20 is free although one at 10 costs 3.
    const std::vector<Case> cases{
        {"nose first, slow", Hit(4.9f, -1.0f), CollisionDirection::Frontal, 0.0f},
        {"nose first at the lower bound", Hit(5.0f, -1.0f), CollisionDirection::Frontal, 2.0f},
        {"the first matching row wins", Hit(7.0f, -0.9f), CollisionDirection::Frontal, 2.0f},
        {"the upper bound belongs to the next row", Hit(10.0f, -0.6f), CollisionDirection::Frontal, 3.0f},
        {"faster than every row", Hit(20.0f, -1.0f), CollisionDirection::Frontal, 0.0f},
        {"just past -0.5 is nose first", Hit(7.0f, -0.5001f), CollisionDirection::Frontal, 2.0f},
        {"exactly -0.5 is the side", Hit(7.0f, -0.5f), CollisionDirection::Sideways, 1.0f},
        {"exactly 0.5 is the side", Hit(7.0f, 0.5f), CollisionDirection::Sideways, 1.0f},
        {"a side hit past its rows", Hit(8.0f, 0.0f), CollisionDirection::Sideways, 0.0f},
        {"from behind", Hit(30.0f, 0.9f), CollisionDirection::Back, 0.5f},
        {"a signpost whatever the speed", Hit(0.0f, 0.0f, CollisionSource::Signpost),
         CollisionDirection::Sideways, 4.0f},
        {"a signpost taken head on", Hit(50.0f, -1.0f, CollisionSource::Signpost),
         CollisionDirection::Frontal, 4.0f},
    };
    const auto table = Table();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The side is checked apart from the price, so a failure shows which half went wrong. A
        // signpost still has a side, but its price doesn't depend on it.
        EXPECT_EQ(CarDamage::DirectionOf(c.hit.Direction), c.side);
        EXPECT_FLOAT_EQ(table->evaluate(c.hit), c.damage);
    }
}

// The side is stored as text in the JSON and must name a known side; an unknown name throws
// instead of falling back to some default.
TEST(CarDamage, ReadsItsTableAndRefusesAnUnknownSide) {
    CarDamage table;
    table.FromJson(nlohmann::json::parse(R"({"intervals": [
        {"Direction": "Back", "MinVelocity": 1, "MaxVelocity": 2, "Damage": 3}],
        "signpostDamage": 0.5, "invulnerability": 0.25})"));
    ASSERT_EQ(table.intervals.size(), 1u);
    EXPECT_EQ(table.intervals[0].Direction, CollisionDirection::Back);
    EXPECT_EQ(table.intervals[0].MinVelocity, 1.0f);
    EXPECT_EQ(table.intervals[0].MaxVelocity, 2.0f);
    EXPECT_EQ(table.intervals[0].Damage, 3.0f);
    EXPECT_EQ(table.signpostDamage, 0.5f);
    EXPECT_EQ(table.invulnerability, 0.25f);
    // This object already holds one good row, so the throw also shows that the new rows replace
    // the old ones only once they have been parsed.
    EXPECT_THROW(
        table.FromJson(nlohmann::json::parse(
            R"({"intervals": [{"Direction": "Top", "MinVelocity": 1, "MaxVelocity": 2, "Damage": 3}]})")),
        std::exception);
    EXPECT_EQ(table.intervals.size(), 1u) << "a refused table keeps the one it had";
}

// Runs against the table in the assets folder, not the one built above. Most checks are ranges, so
// the balance can be tuned within them: a frontal hit at 12 must cost from 1 to 2, and one at 18
// at least 4.
TEST(CarDamage, TheGamesTableSparesAScrapeAndPunishesAHeadOn) {
    engine::Engine engine;
    engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
    const CarDamage* table = engine::Resources::Load<CarDamage>(CarDamage::kAssetPath);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->evaluate(Hit(2.0f, -1.0f)), 0.0f) << "a scrape";
    EXPECT_EQ(table->evaluate(Hit(3.0f, 0.0f)), 0.0f) << "a brush along the side";
    EXPECT_GE(table->evaluate(Hit(12.0f, -1.0f)), 1.0f) << "a clear hit: about a quarter of a 4–8 point car";
    EXPECT_LE(table->evaluate(Hit(12.0f, -1.0f)), 2.0f);
    EXPECT_GE(table->evaluate(Hit(18.0f, -1.0f)), 4.0f) << "a head-on: most of it";
    EXPECT_GT(table->invulnerability, 0.0f);
    engine::Resources::UnloadAll();
}

struct DamageWindow : testing::Test {
    engine::Engine engine;
    // The fixture owns the table and the system refers to it by pointer, so the table must stay in
    // place while hits are being evaluated.
    std::unique_ptr<CarDamage> table = Table();
    DamageSystem* system = nullptr;
    void SetUp() override {
        system = &engine::GameObject::Create("Damage").AddComponent<DamageSystem>();
        system->calculator = engine::AssetReference<CarDamage>(table.get());
    }
};

// Within one window the system charges a hit only for what it adds to the worst hit so far.
// Damages of 2, 3 and 1 are charged as 2, 1 and 0, which makes 3 in total, the price of the worst.
TEST_F(DamageWindow, OneCrashIsChargedAtItsWorst) {
    struct Step {
        float wait;  // seconds of frames before the hit
        CarCollision hit;
        float charged;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // In the case of the window that is not extended, the hits land at 0, 0.3 and 0.6 s. The third
    // is past the 0.5 s counted from the first hit and costs 2 again; had the second hit restarted
    // the window, it would cost 0. The signpost case charges 4 - 2 = 2.
    const std::vector<Case> cases{
        {"2 then 3 then 1 in one window",
         {{0.0f, Hit(7.0f, -1.0f), 2.0f}, {0.1f, Hit(12.0f, -1.0f), 1.0f}, {0.1f, Hit(0.0f, 0.0f), 0.0f}}},
        {"a free hit opens a window too", {{0.0f, Hit(1.0f, -1.0f), 0.0f}, {0.2f, Hit(12.0f, -1.0f), 3.0f}}},
        {"the window is not extended",
         {{0.0f, Hit(7.0f, -1.0f), 2.0f}, {0.3f, Hit(7.0f, -1.0f), 0.0f}, {0.3f, Hit(7.0f, -1.0f), 2.0f}}},
        {"after the window a hit costs in full",
         {{0.0f, Hit(12.0f, -1.0f), 3.0f}, {0.6f, Hit(7.0f, -1.0f), 2.0f}}},
        {"a signpost inside a window",
         {{0.0f, Hit(7.0f, -1.0f), 2.0f}, {0.1f, Hit(0.0f, 0.0f, CollisionSource::Signpost), 2.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The system is shared by the cases. Clearing the worst damage and the time left closes
        // the last window, which would otherwise discount the next case's first hit.
        system->damage = 0.0f;
        system->invulnerability = 0.0f;
        for (const Step& step : c.steps) {
            // The window runs down as frames pass, so the wait has to come before the hit it
            // belongs to.
            if (step.wait > 0.0f) engine.StepSeconds(step.wait);
            EXPECT_FLOAT_EQ(system->evaluate(step.hit), step.charged);
        }
    }
}

TEST_F(DamageWindow, WithoutATableNothingIsCharged) {
    // An empty reference is a valid state: evaluate answers 0 for it.
    system->calculator = {};
    EXPECT_EQ(system->evaluate(Hit(50.0f, -1.0f)), 0.0f);
}

struct HealthBarTest : testing::Test {
    engine::Engine engine;
    HealthBar* bar = nullptr;
    engine::Image* pending = nullptr;
    engine::Image* current = nullptr;
    void SetUp() override {
        engine::GameObject& object = engine::GameObject::Create("HealthBar");
        pending = &engine::GameObject::Create("Pending", &object.transform()).AddComponent<engine::Image>();
        current = &engine::GameObject::Create("Current", &object.transform()).AddComponent<engine::Image>();
        // Both images start at an odd value, so the full bar seen by the first test must come from
        // the bar itself and not from the setup.
        pending->fillAmount = current->fillAmount = 0.3f;
        bar = &object.AddComponent<HealthBar>();
        bar->PendingDamage = pending;
        bar->CurrentHealth = current;
        bar->ShrinkTimeout = 0.5f;
        bar->ShrinkSpeed = 0.5f;
        bar->HealthColor = engine::Color(0.0f, 1.0f, 0.0f, 1.0f);
        bar->DamageColor = engine::Color(1.0f, 0.0f, 0.0f, 1.0f);
        // The first frame comes after the images and the timings are assigned, because the bar
        // needs its images before it can fill them.
        engine.Step();
    }
};

TEST_F(HealthBarTest, StartsFullAndTheDamageSegmentLagsThenShrinks) {
    EXPECT_EQ(pending->fillAmount, 1.0f);
    EXPECT_EQ(current->fillAmount, 1.0f);
    // Damage is given as a share of the whole bar. The health segment drops at once, while the
    // pending one stays behind to show what was lost.
    bar->ApplyDamage(0.25f);
    EXPECT_FLOAT_EQ(current->fillAmount, 0.75f);
    engine.StepSeconds(0.4f);
    EXPECT_EQ(pending->fillAmount, 1.0f) << "held while the timeout runs";
    EXPECT_EQ(pending->color, bar->DamageColor);
    engine.StepSeconds(0.3f);  // the timeout ends, then 0.2 s or less of shrinking
    // At 0.5 of the bar per second, up to 0.2 s of shrinking takes off at most 0.1, so the segment
    // stands near 0.9, still above the health at 0.75.
    EXPECT_LT(pending->fillAmount, 1.0f);
    EXPECT_GT(pending->fillAmount, 0.75f);
    EXPECT_EQ(pending->color, bar->HealthColor);
    // One more second could remove 0.5, more than is left, so the exact match below also shows
    // that the shrinking stops at the health and doesn't run past it.
    engine.StepSeconds(1.0f);
    EXPECT_EQ(pending->fillAmount, current->fillAmount) << "lands exactly on the health";
}

TEST_F(HealthBarTest, DamageNeverTakesTheBarBelowEmptyAndPauseHoldsIt) {
    bar->ApplyDamage(0.6f);
    // Together the two hits take 1.2 of a bar that holds 1, so the fill has to be clamped at 0.
    bar->ApplyDamage(0.6f);
    EXPECT_EQ(current->fillAmount, 0.0f);
    engine::Time::SetTimeScale(0.0f);
    // Two seconds would be enough for the 0.5 s timeout and most of the shrinking if the bar
    // counted unscaled time.
    engine.StepSeconds(2.0f);
    EXPECT_EQ(pending->fillAmount, 1.0f) << "scaled time: a paused race holds the segment";
    engine::Time::SetTimeScale(1.0f);
    // The timeout of 0.5 s plus a full bar at 0.5 per second needs 2.5 s, so 3 s is enough to
    // empty the segment.
    engine.StepSeconds(3.0f);
    EXPECT_EQ(pending->fillAmount, 0.0f);
    // Setting the health moves both segments at once, with no lag, unlike damage.
    bar->SetHealth(1.0f);
    EXPECT_EQ(pending->fillAmount, 1.0f);
    EXPECT_EQ(current->fillAmount, 1.0f);
}

struct SmokeTest : testing::Test {
    engine::Engine engine;
    std::shared_ptr<HealthEvent> health = std::make_shared<HealthEvent>();
    EngineSmokes* smokes = nullptr;
    engine::ParticleSystem* effects[3] = {};
    void SetUp() override {
        engine::GameObject& car = engine::GameObject::Create("PlayerCar");
        engine::GameObject& holder = engine::GameObject::Create("EngineSmokes", &car.transform());
        for (int i = 0; i < 3; ++i) {
            auto& effect = engine::GameObject::Create("Smoke", &holder.transform())
                               .AddComponent<engine::ParticleSystem>();
            // With no effect playing by itself, whatever emits later was started by EngineSmokes.
            effect.playOnAwake = false;
            effects[i] = &effect;
        }
        holder.SetActive(false);  // inactive until the car is placed
        smokes = &holder.AddComponent<EngineSmokes>();
        smokes->light = effects[0];
        smokes->medium = effects[1];
        smokes->heavy = effects[2];
        // The effects and the event are set while the holder is inactive, so everything is in
        // place when activating it switches the component on.
        smokes->Link(health);
        holder.SetActive(true);
    }
    std::vector<bool> Emitting() const {
        return {effects[0]->isEmitting(), effects[1]->isEmitting(), effects[2]->isEmitting()};
    }
};

// The rows pin both sides of each threshold: 0.68 shows nothing and 0.67 light smoke, 0.35 light
// and 0.34 medium, 0.01 medium and 0 heavy. Health below zero counts as empty. The last two rows
// go back up, so an effect must also stop when the car recovers.
TEST_F(SmokeTest, OneEffectForEachBandOfHealth) {
    struct Case {
        float health;
        std::vector<bool> emitting;  // light, medium, heavy
    };
    const std::vector<Case> cases{
        {1.0f, {false, false, false}}, {0.68f, {false, false, false}}, {0.67f, {true, false, false}},
        {0.35f, {true, false, false}}, {0.34f, {false, true, false}},  {0.01f, {false, true, false}},
        {0.0f, {false, false, true}},  {-0.5f, {false, false, true}},  {0.5f, {true, false, false}},
        {1.0f, {false, false, false}},
    };
    for (const Case& c : cases) {
        // The smokes react within the call, so no frame is needed before reading them.
        health->Invoke(c.health);
        EXPECT_EQ(Emitting(), c.emitting) << c.health;
    }
}

TEST_F(SmokeTest, TheWantedEffectIsNotRestartedAndDisablingStopsListening) {
    health->Invoke(0.5f);
    engine.StepSeconds(0.5f);
    const int alive = effects[0]->particleCount();
    health->Invoke(0.4f);  // still light: left alone
    EXPECT_TRUE(effects[0]->isEmitting());
    // No frame runs between the two counts, so a lower number here would mean that the effect had
    // been cleared or restarted.
    EXPECT_GE(effects[0]->particleCount(), alive);

    smokes->SetEnabled(false);
    health->Invoke(0.0f);
    EXPECT_FALSE(effects[2]->isEmitting()) << "not listening while disabled";
    // The event doesn't repeat its last value to a new listener. The 0 sent while disabled is
    // therefore lost, and the smoke stays off until the next change of health.
    smokes->SetEnabled(true);
    EXPECT_EQ(Emitting(), (std::vector<bool>{false, false, false})) << "enabled again at full health";
    health->Invoke(0.0f);
    EXPECT_EQ(Emitting(), (std::vector<bool>{false, false, true}));
    // Switching off and on again must leave one subscription, not two.
    EXPECT_EQ(health->listenerCount(), 1u);
}
