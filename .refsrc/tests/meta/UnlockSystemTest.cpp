/*
 * Checks the unlock rules on a small career built in memory: who may unlock what, what comes next,
 * and what an unlock pays, grants and reports. The fixture installs an offline profile, a local
 * analytics service, fixed spin and loot callbacks and its own category table, and the static
 * UnlockSystem calls work from that global state. Tests write trophies and balances into the
 * profile, make a call, then read back the profile and the recorded events. Steps within a test
 * often build on earlier ones, so their order matters. The button, the tier filter and the
 * rounding of reported balances are checked as well.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "car/definition/DataCarPreset.h"
#include "core/events/CarPresetGameEvent.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "meta/unlocks/CarTier.h"
#include "meta/unlocks/CarUnlockCondition.h"
#include "meta/unlocks/CategoryTier.h"
#include "meta/unlocks/TierFilter.h"
#include "meta/unlocks/TrackCategories.h"
#include "meta/unlocks/TrackCategory.h"
#include "meta/unlocks/UnlockButton.h"
#include "meta/unlocks/UnlockSeams.h"
#include "meta/unlocks/UnlockSystem.h"
#include "platform/LocalAnalytics.h"
#include "platform/MainThreadQueue.h"
#include "road/TrackData.h"
#include "saves/PlayerProfile.h"
#include "saves/Profile.h"
#include "services/Analytics.h"
#include "tests/support/AnalyticsEventTable.h"

using namespace Orrindale::Kestova;
using Saves::PlayerProfile;

namespace {

// The defaults let a row give only the fields its kind reads: a purchase needs a cost, a trophy
// condition needs a category, a trophy name and a count.
Data::CarUnlockData Unlock(std::string kind, std::uint32_t cost = 0, std::string category = "",
                           std::string trophy = "", std::uint8_t count = 0) {
    Data::CarUnlockData data;
    data.Kind = std::move(kind);
    data.Cost = cost;
    data.Category = std::move(category);
    data.Trophy = std::move(trophy);
    data.Count = count;
    return data;
}

// A career of three categories: "first" (free, five tracks, the first free), "second" (three
// tracks, needs 5 bronze and 8 trophies in all from the first, same tier) and "third" (three
// tracks, needs 2 bronze from the second, another tier).
class UnlockSystemTest : public ::testing::Test {
protected:
    // The globals are set anew for each test, so no trophies, unlocks or events carry over. The
    // engine is a fixture member and therefore exists before the first object is created here.
    void SetUp() override {
        PlayerProfile::SetCurrentProfile(Saves::Profile::OfflineProfile());
        platform::IAnalyticsService::SetCurrent(&service);
        engine::GameObject::Create("Analytics").AddComponent<Services::Analytics>();
        UnlockSeams& seams = UnlockSeams::Current();
        // Different fixed grants make the spin balance show which unlocks happened: one track and
        // two categories give 2 + 5 + 5 = 12.
        seams.TrackUnlockSpins = [] { return 2u; };
        seams.CategoryUnlockSpins = [] { return 5u; };
        // Only records the id, so a test can tell that a bought car was withdrawn from the loot,
        // and how many times.
        seams.RemoveCarFromLoot = [this](const Data::CarPreset& car) { removedFromLoot.push_back(car.m_Id); };

        lowCars.Id = 1;
        highCars.Id = 2;
        street.Id = 1;
        street.SetName("Street");
        street.Title = "Street";
        street.AllowedCars.emplace_back(&lowCars);
        pro.Id = 2;
        pro.SetName("Pro");
        pro.Title = "Pro";
        pro.AllowedCars.emplace_back(&highCars);

        // Ids run on across the categories: the first holds tracks 1 to 5, the second 6 to 8, the
        // third 9 to 11. Scene names carry the same number, so Track(first, 1) has id 2 and
        // scene_2.
        int id = 1;
        const auto fill = [&](TrackCategory& category, std::uint32_t categoryId, int tracks) {
            category.Id = categoryId;
            category.Name = "Category " + std::to_string(categoryId);
            for (int i = 0; i < tracks; ++i) {
                auto track = std::make_unique<TrackData>();
                track->Id = id++;
                track->Scene = "scene_" + std::to_string(track->Id);
                // The last owned track is still the one before this, because the new one is stored
                // only at the end of the loop body. A category's opening track gets no link, even
                // when an earlier category has filled the list.
                if (i > 0) track->PreviousTrack.Set(tracksOwned.back().get());
                // The category refers to the track without owning it. Moving the unique_ptr into
                // the list, or growing the list later, leaves the track's address as it was, so
                // the reference stays valid.
                category.Tracks.emplace_back(track.get());
                tracksOwned.push_back(std::move(track));
            }
        };
        fill(first, 10, 5);
        fill(second, 20, 3);
        fill(third, 30, 3);
        first.IsFree = true;
        first.Tier.Set(&street);
        Track(first, 0).IsFree = true;
        second.PreviousCategory.Set(&first);
        // With five tracks in the first category, 5 bronze means one on every track, and a total
        // of 8 leaves three more to come from silver or gold.
        second.RequiredBronzeTrophies = 5;
        second.RequiredTotalTrophies = 8;
        second.Tier.Set(&street);
        third.PreviousCategory.Set(&second);
        third.RequiredBronzeTrophies = 2;
        third.Tier.Set(&pro);
        table.Categories = {engine::AssetReference<TrackCategory>(&first),
                            engine::AssetReference<TrackCategory>(&second),
                            engine::AssetReference<TrackCategory>(&third)};
        // The override points at a fixture member, so it must be taken back before the fixture is
        // destroyed.
        TrackCategories::Override(&table);
    }
    // Runs while the members still exist, so neither global is left pointing at a destroyed table
    // or service.
    void TearDown() override {
        TrackCategories::Override(nullptr);
        platform::IAnalyticsService::SetCurrent(nullptr);
    }

    // The index is not checked, so it must be below the number of tracks the category was filled
    // with.
    static TrackData& Track(const TrackCategory& category, int i) { return *category.Tracks[i].get(); }
    // Writes all three flags, not just the ones passed: Give(first, 0, true) also takes away a
    // silver or gold given earlier. Loops below rely on this to set an exact state.
    static void Give(const TrackCategory& category, int i, bool bronze, bool silver = false,
                     bool gold = false) {
        Saves::ProfileTrophies& t =
            PlayerProfile::GetTrophies(static_cast<std::uint16_t>(Track(category, i).Id));
        t.Bronze = bronze;
        t.Silver = silver;
        t.Gold = gold;
    }
    // The game's events so far, as the analytics service received them.
    std::vector<platform::LocalAnalytics::Entry> Events() const {
        // Entries keep their order of arrival. Filtering by kind and by the "game" sink keeps
        // anything else the service records out of the counts that the tests compare.
        std::vector<platform::LocalAnalytics::Entry> sent;
        for (const auto& e : service.Entries())
            if (e.kind == platform::LocalAnalytics::Entry::Kind::Event && e.sink == "game") sent.push_back(e);
        return sent;
    }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& e : Events()) names.push_back(e.name);
        return names;
    }

    // Declared before the service, which is built with it; members are destroyed in reverse, so
    // the queue also outlives the service.
    platform::MainThreadQueue queue;
    platform::LocalAnalytics service{{}, queue};  // no data directory: no file
    engine::Engine engine;
    std::vector<int> removedFromLoot;
    CarTier lowCars, highCars;
    CategoryTier street, pro;
    // Sole owner of the tracks. Being declared before the categories, it is destroyed after them,
    // so their references do not outlast the tracks.
    std::vector<std::unique_ptr<TrackData>> tracksOwned;
    TrackCategory first, second, third;
    TrackCategories table;
};

// A category has two separate gates, the bronze count and the count of all trophies, and both must
// be met unless the category is free.
TEST_F(UnlockSystemTest, CategoryEligibilityCountsBronzeApartFromTheTotal) {
    struct Case {
        const char* what;
        int bronze, silver, gold;  // the first category's first tracks holding each
        bool secondFree;
        bool eligible;
    } cases[] = {
        {"nothing won", 0, 0, 0, false, false},
        {"5 bronze is 5 of 8", 5, 0, 0, false, false},
        {"5 bronze + 2 silver + 1 gold", 5, 2, 1, false, true},
        {"4 bronze, 4 silver, 4 gold: short of bronze", 4, 4, 4, false, false},
        {"a free category is eligible whatever", 0, 0, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new profile for each row also drops anything the row before may have stored there.
        PlayerProfile::SetCurrentProfile(Saves::Profile::OfflineProfile());
        // Each count covers the leading tracks, so 5, 2, 1 gives track 0 all three trophies, track
        // 1 bronze and silver, and the others bronze: 8 in all. With 4, 4, 4 the total of 12
        // passes, yet bronze stops at 4 of 5.
        for (int i = 0; i < 5; ++i) Give(first, i, i < c.bronze, i < c.silver, i < c.gold);
        second.IsFree = c.secondFree;
        EXPECT_EQ(UnlockSystem::IsCategoryEligeble(&second), c.eligible);
        TrophyCounts counts;
        UnlockSystem::CountTrophies(&first, counts);
        EXPECT_EQ(counts.Bronze, c.bronze);
        EXPECT_EQ(counts.Total, c.bronze + c.silver + c.gold);
        EXPECT_EQ(UnlockSystem::CountTrophies(&first, Trophy::Silver), c.silver);
    }
    second.IsFree = false;
    TrackCategory alone;  // no previous category, nothing required
    EXPECT_TRUE(UnlockSystem::IsCategoryEligeble(&alone));
    // Null stands for "nothing comes before". A null category is eligible and a null track counts
    // as having its trophy, so an item without a predecessor is not held back, but a null category
    // does not count as all gold.
    EXPECT_TRUE(UnlockSystem::IsCategoryEligeble(nullptr));
    EXPECT_FALSE(UnlockSystem::HasAllGoldTrophies(nullptr));
    EXPECT_TRUE(UnlockSystem::HasAllGoldTrophies(&alone));  // no tracks: all of none
    EXPECT_TRUE(UnlockSystem::HasEarnedTrophy(nullptr, Trophy::Gold));
}

// The answer names the track or category next in line, the trophy still asked for, and the tracks
// that lack it. The steps share one profile and move it forward from no trophies to an unlocked
// second category.
TEST_F(UnlockSystemTest, NextUnlockableWalksTracksThenCategoriesAndAsksForSilverOnlyAfterEveryBronze) {
    // A new profile: the first free track is open, the second waits on its bronze.
    std::optional<Unlockable> next = UnlockSystem::NextUnlockable();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->Track, &Track(first, 1));
    EXPECT_EQ(next->Trophy, Trophy::Bronze);
    // What is missing belongs to the previous track, not to the one being unlocked: track 1 waits
    // for a bronze on track 0.
    EXPECT_EQ(next->Missing, std::vector<TrackData*>{&Track(first, 0)});
    EXPECT_FALSE(UnlockSystem::IsTrackEligeble(Track(first, 1)));
    EXPECT_TRUE(UnlockSystem::IsTrackEligeble(Track(first, 0)));  // no previous track

    // Starts at 1 because track 0 is free and needs no entry. With every track of the first
    // category open, the walk moves on to the second category.
    for (int i = 1; i < 5; ++i)
        PlayerProfile::AddUnlockedTrack(static_cast<std::uint16_t>(Track(first, i).Id));
    Give(first, 0, true, true, true);
    // Only tracks 0 and 2 now hold bronze, so the missing list is tracks 1, 3 and 4, in track
    // order.
    Give(first, 2, true);
    next = UnlockSystem::NextUnlockable();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->Category, &second);
    EXPECT_EQ(next->Trophy, Trophy::Bronze);
    EXPECT_EQ(next->Missing, (std::vector<TrackData*>{&Track(first, 1), &Track(first, 3), &Track(first, 4)}));

    // Every bronze and three more trophies meet the second category's counts, yet what is
    // missing is read from the previous category alone: silver on the tracks without it.
    for (int i = 0; i < 5; ++i) Give(first, i, true, i < 3, i == 0);
    // The profile holds 5 bronze, 3 silver and 1 gold, which is 9 against the 8 required.
    // Eligibility and the missing list are worked out separately, so an eligible category can
    // still name missing trophies.
    EXPECT_TRUE(UnlockSystem::IsCategoryEligeble(&second));
    next = UnlockSystem::NextUnlockable();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->Trophy, Trophy::Silver);
    EXPECT_EQ(next->Missing, (std::vector<TrackData*>{&Track(first, 3), &Track(first, 4)}));

    // With nothing left to win in the first category, the second is still offered until it is
    // actually unlocked, now with no trophy and an empty list.
    for (int i = 0; i < 5; ++i) Give(first, i, true, true, true);
    next = UnlockSystem::NextUnlockable();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->Category, &second);
    EXPECT_EQ(next->Trophy, Trophy::None);
    EXPECT_TRUE(next->Missing.empty());
    EXPECT_TRUE(UnlockSystem::HasAllGoldTrophies(&first));

    // Once the category is unlocked, the walk continues with its tracks instead of offering it
    // again.
    ASSERT_TRUE(UnlockSystem::UnlockTrackCategory(second));
    next = UnlockSystem::NextUnlockable();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->Track, &Track(second, 0));  // a category's first track has no previous one
    // The missing previous track is listed as a null entry rather than left out, so code that
    // walks Missing has to expect null.
    EXPECT_EQ(next->Missing, std::vector<TrackData*>{nullptr});
    EXPECT_EQ(UnlockSystem::CurrentCategory(), &second);
}

// One profile runs through the whole test, so the spin balance and the event list add up from step
// to step. A refused unlock must leave both as they were.
TEST_F(UnlockSystemTest, UnlocksHappenOnceForEligibleItemsAndReportTheirEvents) {
    // Not eligible: nothing changes.
    EXPECT_FALSE(UnlockSystem::UnlockTrack(Track(first, 1)));
    EXPECT_FALSE(UnlockSystem::UnlockTrackCategory(second));
    EXPECT_TRUE(Events().empty());

    // Bronze on track 0 is what track 1 waits for; no silver or gold is needed.
    Give(first, 0, true);
    ASSERT_TRUE(UnlockSystem::UnlockTrack(Track(first, 1)));
    EXPECT_EQ(PlayerProfile::Spins(), 2u);
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].name, "UnlockTrack");
    // The scene name is read at run time, so the check does not depend on which scene is active
    // here.
    EXPECT_EQ(Events()[0].parameters,
              (platform::AnalyticsParameters{
                  {"Id", "2"}, {"Name", "scene_2"}, {"Type", engine::SceneManager::activeSceneName()}}));
    // Free tracks count as unlocked: track 0 is free and track 1 was just unlocked, which makes 2.
    // The profile's own list, checked below, holds only track 1.
    EXPECT_EQ(UnlockSystem::UnlockedTracks(first), 2);

    // Again, and a free track: no second entry, no spins, no event.
    EXPECT_FALSE(UnlockSystem::UnlockTrack(Track(first, 1)));
    EXPECT_FALSE(UnlockSystem::UnlockTrack(Track(first, 0)));
    EXPECT_FALSE(UnlockSystem::UnlockTrackCategory(first));
    EXPECT_EQ(PlayerProfile::Current().UnlockedTracks.size(), 1u);
    EXPECT_EQ(PlayerProfile::Spins(), 2u);
    EXPECT_EQ(Events().size(), 1u);

    // The same tier: one event. Another tier: the tier event too, balances rounded to 100 and 5
    // with halves to the even multiple.
    for (int i = 0; i < 5; ++i) Give(first, i, true, true);
    // Five bronze and five silver make 10 trophies, past the 8 required. Both categories have the
    // Street tier, so no tier event follows.
    ASSERT_TRUE(UnlockSystem::UnlockTrackCategory(second));
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"UnlockTrack", "UnlockTrackCategory"}));
    // The third category asks for 2 bronze from the second. Trophies are read whether or not their
    // tracks were unlocked, and tracks 1 and 2 of that category never were.
    Give(second, 0, true);
    Give(second, 1, true);
    // 1250 lies halfway between 1200 and 1300 and goes to 1200, since 12 is even. 17 is nearer to
    // 15 than to 20. The spins used are reported unrounded.
    PlayerProfile::Coins() = 1250;
    PlayerProfile::GoldBars() = 17;
    PlayerProfile::TotalSpinsUsed() = 4;
    ASSERT_TRUE(UnlockSystem::UnlockTrackCategory(third));
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"UnlockTrack", "UnlockTrackCategory",
                                                      "UnlockTrackCategory", "UnlockCategoryTier"}));
    // The id here is that of the tier, 2, and not the category's 30.
    EXPECT_EQ(Events().back().parameters,
              (platform::AnalyticsParameters{
                  {"Id", "2"}, {"Name", "Pro"}, {"Coins", "1200"}, {"GoldBars", "15"}, {"Wheelspins", "4"}}));
    // 2 for the track and 5 for each of the two categories.
    EXPECT_EQ(PlayerProfile::Spins(), 12u);
    EXPECT_EQ(UnlockSystem::CurrentCategory(), &third);
    for (const char* event : {"UnlockTrack", "UnlockTrackCategory", "UnlockCategoryTier"})
        EXPECT_TRUE(testing_support::MatchesEventTable(service, event));
}

// Two questions are kept apart: whether a car is eligible, which depends on its tier, and whether
// it can be paid for. Unlocking needs both, and a refusal must change nothing.
TEST_F(UnlockSystemTest, CarsUnlockByTheirConditionAndPayOnlyWhatThePlayerHolds) {
    // An empty unlockableAt leaves the car without a tier requirement. Otherwise it names the
    // category tier that must have been reached.
    const auto car = [](int id, const char* kind, std::uint32_t cost, const char* unlockableAt = "") {
        auto c = std::make_unique<Data::CarPreset>();
        c->m_Id = id;
        c->m_CarCaption = "Car " + std::to_string(id);
        c->Unlock.Kind = kind;
        c->Unlock.Cost = cost;
        c->UnlockableAt = unlockableAt;
        return c;
    };
    auto freeCar = car(1, "Free", 0);
    auto noCondition = car(2, "", 0);
    auto coins = car(3, "BuyWithCoins", 12000, "Pro");
    auto gold = car(4, "BuyWithGoldBars", 150);

    EXPECT_TRUE(UnlockSystem::HasUnlockedCar(*freeCar));  // never listed, still unlocked
    EXPECT_FALSE(UnlockSystem::HasUnlockedCar(*noCondition));
    EXPECT_FALSE(UnlockSystem::UnlockCar(*freeCar));      // already unlocked: nothing
    EXPECT_FALSE(UnlockSystem::UnlockCar(*noCondition));  // no condition: nothing

    // Eligible once a category of its tier is unlocked, whatever later categories hold.
    EXPECT_FALSE(UnlockSystem::IsCarEligeble(*coins));
    // Eligible although the player holds no gold bars yet: the balance is not part of eligibility.
    EXPECT_TRUE(UnlockSystem::IsCarEligeble(*gold));
    // 30 is the third category, whose tier is Pro. The second stays locked, so the tier counts as
    // reached without the categories before it.
    PlayerProfile::AddUnlockedTrackCategory(30);
    EXPECT_TRUE(UnlockSystem::IsCarEligeble(*coins));

    // Short of coins: no charge, no entry, no event.
    PlayerProfile::Coins() = 11999;
    // One coin short of the price of 12000.
    EXPECT_FALSE(UnlockSystem::UnlockCar(*coins));
    EXPECT_EQ(PlayerProfile::Coins(), 11999u);
    EXPECT_TRUE(Events().empty());

    Events::CarPresetGameEvent channel;
    std::vector<Data::CarPreset*> announced;
    channel.AddListener("announced", [&announced](Data::CarPreset* c) { announced.push_back(c); });
    PlayerProfile::Coins() = 20000;
    // A successful purchase does everything in one call: it takes 12000 of the 20000 coins, lists
    // the car, makes it the last used one, withdraws it from the loot, tells the channel and sends
    // the event.
    ASSERT_TRUE(UnlockSystem::UnlockCar(*coins, &channel));
    EXPECT_EQ(PlayerProfile::Coins(), 8000u);
    EXPECT_EQ(PlayerProfile::LastCarId(), 3);
    EXPECT_TRUE(UnlockSystem::HasUnlockedCar(*coins));
    EXPECT_EQ(removedFromLoot, std::vector<int>{3});
    EXPECT_EQ(announced, std::vector<Data::CarPreset*>{coins.get()});
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].parameters,
              (platform::AnalyticsParameters{{"Id", "3"}, {"Name", "Car 3"}, {"Type", "BuyWithCoins"}}));
    EXPECT_TRUE(testing_support::MatchesEventTable(service, "UnlockCar"));
    // A second press (a stale button) takes nothing more.
    EXPECT_FALSE(UnlockSystem::UnlockCar(*coins, &channel));
    EXPECT_EQ(PlayerProfile::Coins(), 8000u);
    EXPECT_EQ(PlayerProfile::Current().UnlockedCars.size(), 1u);

    // A balance equal to the price is enough and goes down to 0. The channel is left out here, so
    // a purchase does not depend on having a listener.
    PlayerProfile::GoldBars() = 150;
    ASSERT_TRUE(UnlockSystem::UnlockCar(*gold));
    EXPECT_EQ(PlayerProfile::GoldBars(), 0u);

    // A tier has a car for the player once any car of its allowed car tiers is unlocked.
    lowCars.Cars = {noCondition.get()};
    highCars.Cars = {coins.get()};
    // Street allows only the low cars, whose one car has no condition and was never unlocked. Pro
    // allows the high cars, which include the car bought above.
    EXPECT_FALSE(UnlockSystem::HasCarForTier(street));
    EXPECT_TRUE(UnlockSystem::HasCarForTier(pro));
    // Set last, because with it on the car refusals above would no longer hold.
    PlayerProfile::Current().UnlockContent = true;  // every car counts as listed
    EXPECT_TRUE(UnlockSystem::HasUnlockedCar(*noCondition));
}

// The condition decides the texts, the icon and whether the button can be pressed. For a purchase
// that takes both eligibility and enough money.
TEST_F(UnlockSystemTest, ConditionsFillTheUnlockButton) {
    engine::GameObject& root = engine::GameObject::Create("unlock");
    auto& button = root.AddComponent<UnlockButton>();
    button.Button = &engine::GameObject::Create("button", &root.transform()).AddComponent<engine::Button>();
    button.Prefix = &engine::GameObject::Create("prefix", &root.transform()).AddComponent<engine::Text>();
    button.Icon = &engine::GameObject::Create("icon", &root.transform()).AddComponent<engine::Image>();
    button.Label = &engine::GameObject::Create("label", &root.transform()).AddComponent<engine::Text>();

    // The first three rows share one price, so only eligibility and balance tell them apart. The
    // Free row can be pressed even though it is marked not eligible, while the trophy row cannot
    // be pressed at all, as it only shows the count asked for.
    struct Case {
        Data::CarUnlockData data;
        std::uint64_t coins, goldBars;
        bool eligible;
        const char *prefix, *label, *icon;
        bool interactable;
    } cases[] = {
        {Unlock("BuyWithCoins", 1234567), 2000000, 0, true, "BUY", "1 234 567", "coin", true},
        {Unlock("BuyWithCoins", 1234567), 2000000, 0, false, "BUY", "1 234 567", "coin", false},
        {Unlock("BuyWithCoins", 1234567), 1000, 0, true, "BUY", "1 234 567", "coin", false},
        {Unlock("BuyWithGoldBars", 150), 0, 150, true, "BUY", "150", "goldbar", true},
        {Unlock("CategoryTrophies", 0, "Category 10", "Bronze", 2), 0, 0, true, "", "2", "trophy", false},
        {Unlock("Free"), 0, 0, false, "", "", "", true},
    };
    // All rows fill the same button, so each update must also clear what the row before left
    // behind: Free follows the trophy row and has to remove its "2" and its icon.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data.Kind + " " + std::to_string(c.eligible));
        PlayerProfile::Coins() = c.coins;
        PlayerProfile::GoldBars() = c.goldBars;
        const auto condition = CarUnlockCondition::From(c.data, "test car");
        ASSERT_TRUE(condition);
        condition->UpdateButton(button, c.eligible);
        EXPECT_EQ(button.Prefix->text, c.prefix);
        // An empty text or icon must switch its object off, not just leave it blank.
        EXPECT_EQ(button.Prefix->gameObject().activeSelf(), *c.prefix != '\0');
        EXPECT_EQ(button.Label->text, c.label);
        EXPECT_EQ(button.icon(), c.icon);
        EXPECT_EQ(button.Icon->gameObject().activeSelf(), *c.icon != '\0');
        EXPECT_EQ(button.Button->interactable, c.interactable);
    }
    // The trophy condition is met once the category holds enough of that kind.
    Give(first, 0, true);
    Give(first, 1, true);
    // The category is found by its name. Two bronze meet a count of 2, which shows that reaching
    // the count exactly is enough.
    EXPECT_TRUE(
        CarUnlockCondition::From(Unlock("CategoryTrophies", 0, "Category 10", "Bronze", 2), "x")->Check());
    EXPECT_FALSE(
        CarUnlockCondition::From(Unlock("CategoryTrophies", 0, "Category 10", "Silver", 1), "x")->Check());
    // A count of 0 would be met by any category, so the refusal here comes from the unknown name
    // alone.
    EXPECT_FALSE(
        CarUnlockCondition::From(Unlock("CategoryTrophies", 0, "Nowhere", "Bronze", 0), "x")->Check());
    // An unknown kind gives no condition object, so callers must check the pointer before using
    // it.
    EXPECT_EQ(CarUnlockCondition::From(Unlock("Borrow"), "x"), nullptr);
}

// A car names its tier as text, and the filter compares that with the names of the car tiers
// allowed by the chosen category's tier.
TEST_F(UnlockSystemTest, TheTierFilterLetsOnlyAllowedCarTiersStart) {
    lowCars.SetName("TierD");
    highCars.SetName("TierA");
    Data::CarPreset low, high;
    low.Tier = "TierD";
    high.Tier = "TierA";
    TierFilter& filter = engine::GameObject::Create("cars").AddComponent<TierFilter>();
    EXPECT_TRUE(filter.Check(low));  // no category chosen: any car
    EXPECT_TRUE(filter.Check(high));
    filter.SelectCategory(&first);  // the street tier allows the low cars only
    EXPECT_TRUE(filter.Check(low));
    EXPECT_FALSE(filter.Check(high));
    // Choosing again replaces the earlier choice: the Pro tier allows only TierA, so the two
    // answers swap.
    filter.SelectCategory(&third);
    EXPECT_FALSE(filter.Check(low));
    EXPECT_TRUE(filter.Check(high));
}

// Halves go to the even multiple, so 150 becomes 200 and 250 also becomes 200, while 251 is past
// the half and becomes 300. In the last row, adding half a step before dividing would wrap round
// to a tiny number; the remainder is 15, so the value has to go down.
TEST(UnlockRounding, RoundsToTheNearestMultipleWithHalvesToEven) {
    struct Case {
        std::uint64_t value, step, expected;
    } cases[] = {
        {0, 100, 0},
        {49, 100, 0},
        {50, 100, 0},
        {150, 100, 200},
        {250, 100, 200},
        {251, 100, 300},
        {1250, 100, 1200},
        {17, 5, 15},
        {7, 5, 5},
        {8, 5, 10},
        {12, 0, 12},  // no step: the value as it is
        {UINT64_MAX, 100, UINT64_MAX / 100 * 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnlockSystem::RoundToMultiple(c.value, c.step), c.expected) << c.value << " to " << c.step;
}

}  // namespace
