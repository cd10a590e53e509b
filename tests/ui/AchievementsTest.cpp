// The career's achievement triggers, the back-award, the review ticket's rule, and the catalogue
// against the game's own ids.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "car/definition/DataCarPreset.h"
#include "core/events/CarPresetGameEvent.h"
#include "core/events/TrackCategoryEvent.h"
#include "core/events/TrophyEvent.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "meta/unlocks/TrackCategories.h"
#include "meta/unlocks/TrackCategory.h"
#include "platform/LocalPlayServices.h"
#include "platform/MainThreadQueue.h"
#include "platform/MainThreadQueueSystem.h"
#include "platform/PlayServicesCatalogue.h"
#include "road/TrackData.h"
#include "saves/PlayerProfile.h"
#include "saves/Profile.h"
#include "services/play/AchievementSystem.h"
#include "services/play/LeaderboardIds.h"
#include "tests/support/TempDir.h"
#include "ui/achievements/BackAwardAchievements.h"
#include "ui/achievements/ReviewTicketRule.h"
#include "ui/achievements/UnlockCategory.h"

using namespace Orrindale::Kestova;
using Saves::PlayerProfile;
using Services::AchievementSystem;

namespace {

// Two categories of two tracks: "first" (free, its first track free) and "second" (needs two
// bronze trophies from the first); a car to buy; the stand-in signed in as g042.
class AchievementsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);  // the achievement system's asset
        engine.AddSystem<platform::MainThreadQueueSystem>(queue);
        PlayerProfile::SetCurrentProfile(Saves::Profile::OfflineProfile());
        // Track ids run from 1 to 4 across both categories: tracks[0] and tracks[1] belong to the
        // first, tracks[2] and tracks[3] to the second. The tests use these indexes, not the ids.
        int id = 1;
        for (TrackCategory* category : {&first, &second}) {
            for (int i = 0; i < 2; ++i) {
                auto track = std::make_unique<TrackData>();
                track->Id = id++;
                track->Category.Set(category);
                // Tracks are chained inside a category only. The second category's first track
                // gets no previous track; the link between the categories is PreviousCategory.
                if (i > 0) track->PreviousTrack.Set(tracks.back().get());
                category->Tracks.emplace_back(track.get());
                // The vector owns the tracks through unique_ptr, so the raw pointers handed to the
                // categories stay valid when it grows.
                tracks.push_back(std::move(track));
            }
        }
        first.Id = 1;
        first.IsFree = true;
        first.UnlockAchievementId = "first_unlocked";
        first.AllGoldAchievementId = "first_gold";
        tracks[0]->IsFree = true;
        second.Id = 2;
        second.PreviousCategory.Set(&first);
        second.RequiredBronzeTrophies = 2;
        second.UnlockAchievementId = "second_unlocked";
        second.AllGoldAchievementId = "second_gold";
        table.Categories = {engine::AssetReference<TrackCategory>(&first),
                            engine::AssetReference<TrackCategory>(&second)};
        // The override points at a member of the fixture, so TearDown has to take it back before
        // the fixture is destroyed.
        TrackCategories::Override(&table);
        car.m_Id = 7;
        car.m_AchievementId = "car_seven";
        // Signing in comes last, once the queue system is in the engine and the categories and the
        // car have their achievement ids.
        SignIn("g042");
    }
    void TearDown() override {
        TrackCategories::Override(nullptr);
        platform::IPlayServices::SetCurrent(nullptr);
    }
    // Builds a play service for the given player and makes it current. It can be called again in
    // the middle of a test to change player: the new service gets the same directory and queue as
    // the old one. An ASSERT that fails in here leaves this helper only, and the calling test goes
    // on.
    void SignIn(const std::string& player) {
        // Assigning to play below destroys the previous service, so it must stop being the current
        // one first.
        platform::IPlayServices::SetCurrent(nullptr);
        platform::PlayServicesSettings settings;
        settings.PlayerId = player;
        settings.LatencyFrames = 0;
        play = std::make_unique<platform::LocalPlayServices>(dir.Path(), queue, settings);
        platform::PlayServicesCatalogue catalogue;
        // The ids the tests may complete: the general one, two for each category and the car's.
        for (const char* a : {AchievementSystem::FIRST_OF_MANY, "first_unlocked", "first_gold",
                              "second_unlocked", "second_gold", "car_seven"})
            catalogue.Achievements.push_back({a, "", ""});
        play->SetCatalogue(catalogue);
        play->Activate();
        play->Authenticate({});
        // Runs what signing in put on the main-thread queue, so the service has its answer before
        // it becomes current.
        queue.DrainAll();
        platform::IPlayServices::SetCurrent(play.get());
        achievements = AchievementSystem::Instance();
        ASSERT_NE(achievements, nullptr);
        // Loading needs frames to finish, hence the two steps before Loaded is checked.
        achievements->LoadAchievements();
        engine.StepFrames(2);
        ASSERT_TRUE(achievements->Loaded);
    }
    // Reads what the service has stored for g042, whichever player SignIn was last given. A set
    // makes the comparison independent of the order of unlocking.
    std::set<std::string> Completed() const {
        std::set<std::string> done;
        for (const auto& r : play->StoredAchievements("g042"))
            if (r.Completed) done.insert(r.Id);
        return done;
    }
    // Records the trophy in the profile without raising an event. The lower trophies are set too,
    // so a gold track also counts as a bronze one.
    void Gold(int track) {
        Saves::ProfileTrophies& t = PlayerProfile::GetTrophies(static_cast<std::uint16_t>(tracks[track]->Id));
        t.Bronze = t.Silver = t.Gold = true;
    }
    // Bronze alone: it counts towards RequiredBronzeTrophies but not towards a category that is
    // all gold.
    void Bronze(int track) {
        PlayerProfile::GetTrophies(static_cast<std::uint16_t>(tracks[track]->Id)).Bronze = true;
    }

    engine::Engine engine;
    platform::MainThreadQueue queue;
    testing_support::TempDir dir;
    // Declared after queue and dir, so it is destroyed before them; it was built with both.
    std::unique_ptr<platform::LocalPlayServices> play;
    // Not owned; SignIn fetches it again after each change of service.
    AchievementSystem* achievements = nullptr;
    TrackCategory first, second;
    TrackCategories table;
    std::vector<std::unique_ptr<TrackData>> tracks;
    Data::CarPreset car;
};

// Walks one career through the triggers step by step. The steps share the profile and the
// service's store, so their order matters: an expected set holds what has been completed so far,
// not just what the step adds.
TEST_F(AchievementsTest, TriggersUnlockWhatTheCareerReached) {
    Events::CarPresetGameEvent onCar;
    Events::TrackCategoryEvent onCategory, onSelect;
    Events::TrophyEvent onTrophy;
    engine::GameObject& object = engine::GameObject::Create("Achievements");
    // Kept inactive while the events are assigned, so they are in place when the component wakes.
    object.SetActive(false);
    auto& triggers = object.AddComponent<UnlockCategory>();
    triggers.OnUnlockCar = engine::Ref<Events::CarPresetGameEvent>(&onCar);
    triggers.OnUnlockCategory = engine::Ref<Events::TrackCategoryEvent>(&onCategory);
    triggers.OnTrophyEarned = engine::Ref<Events::TrophyEvent>(&onTrophy);
    object.SetActive(true);
    EXPECT_EQ(triggers.Achievements.get(), achievements) << "the game's one by default";

    using Set = std::set<std::string>;
    // A bronze is only announced, while a gold is also written to the profile first. The check for
    // a category that is all gold needs the recorded trophies, so dispatching before recording
    // would miss the last gold.
    const auto trophy = [&](Trophy t, int track) {
        if (t == Trophy::Gold) Gold(track);  // the results screen records it before it tells
        onTrophy.Dispatch(static_cast<std::uint8_t>(t), tracks[track].get());
    };
    // onSelect has the same type as onCategory but is not connected to the triggers, so its step
    // must complete nothing. The first gold leaves the category at one of two tracks; the second
    // gold makes it two of two and brings first_gold.
    const struct {
        const char* what;
        std::function<void()> act;
        Set completed;
    } steps[] = {
        {"a selected category is no unlock", [&] { onSelect.Dispatch(&second); }, {}},
        {"a bronze", [&] { trophy(Trophy::Bronze, 0); }, {AchievementSystem::FIRST_OF_MANY}},
        {"a gold, the category not all gold yet",
         [&] { trophy(Trophy::Gold, 0); },
         {AchievementSystem::FIRST_OF_MANY}},
        {"the gold that completes it",
         [&] { trophy(Trophy::Gold, 1); },
         {AchievementSystem::FIRST_OF_MANY, "first_gold"}},
        {"a category unlocked",
         [&] { onCategory.Dispatch(&second); },
         {AchievementSystem::FIRST_OF_MANY, "first_gold", "second_unlocked"}},
        {"a car unlocked",
         [&] { onCar.Dispatch(&car); },
         {AchievementSystem::FIRST_OF_MANY, "first_gold", "second_unlocked", "car_seven"}},
    };
    for (const auto& step : steps) {
        step.act();
        // Gives the report frames to reach the store before it is read.
        engine.StepFrames(2);
        EXPECT_EQ(Completed(), step.completed) << step.what;
    }

    // Disabled, it hears nothing.
    Gold(2);
    // Both tracks of the second category are now gold in the profile, so the event below would
    // complete second_gold if it were heard. Its absence can then only come from the object being
    // inactive.
    Gold(3);
    object.SetActive(false);
    onTrophy.Dispatch(static_cast<std::uint8_t>(Trophy::Gold), tracks[3].get());
    engine.StepFrames(2);
    EXPECT_EQ(Completed().count("second_gold"), 0u);
}

// The profile already holds progress that no event will announce again, and opening the menu has
// to report it from the profile alone.
TEST_F(AchievementsTest, TheBackAwardSendsWhatWasEarnedBeforeSigningIn) {
    Bronze(0);
    Gold(2);
    Gold(3);  // every gold of the second, which is still locked
    PlayerProfile::AddUnlockedCar(7);
    // Stands for one visit to the menu. A new object is made each time because the award runs when
    // the object is activated, and Cars must be filled before that.
    const auto award = [&] {
        engine::GameObject& menu = engine::GameObject::Create("Menu");
        menu.SetActive(false);
        auto& back = menu.AddComponent<BackAwardAchievements>();
        back.Cars = {engine::Ref<Data::CarPreset>(&car)};
        menu.SetActive(true);
        EXPECT_EQ(back.Categories.size(), 2u) << "the career's categories by default";
        engine::GameObject::Destroy(menu);
        engine.StepFrames(2);
    };
    // Signed out nothing goes anywhere.
    SignIn("");
    // The profile has everything to award, but there is no signed-in player to receive it.
    award();
    SignIn("g042");
    // Checked between signing in and the second award: what was tried while signed out is not kept
    // and sent later.
    EXPECT_TRUE(Completed().empty());
    award();
    // first_unlocked comes from the first category being free. first_gold is missing because its
    // tracks have at most a bronze, and second_unlocked because that category is still locked even
    // though its tracks are gold.
    EXPECT_EQ(Completed(), (std::set<std::string>{AchievementSystem::FIRST_OF_MANY, "first_unlocked",
                                                  "second_gold", "car_seven"}));
}

// Moves the career forward one unlock at a time. The ticket is wanted just in the stretch where
// the next thing to unlock is a category and its bronze trophies have been earned.
TEST_F(AchievementsTest, AReviewTicketIsWantedWhenTheNextCategoryCanBeUnlocked) {
    // The next unlockable is the first category's second track.
    EXPECT_FALSE(ReviewTicketRule::Wanted());
    Bronze(0);
    // With both of the first category's tracks open, the next thing to unlock is no longer a track
    // but the second category.
    PlayerProfile::AddUnlockedTrack(static_cast<std::uint16_t>(tracks[1]->Id));
    // Now the second category, but one bronze is short of its two.
    EXPECT_FALSE(ReviewTicketRule::Wanted());
    // Two bronzes against the required two: the category can be unlocked now but has not been yet.
    Bronze(1);
    EXPECT_TRUE(ReviewTicketRule::Wanted());
    PlayerProfile::AddUnlockedTrackCategory(2);
    EXPECT_FALSE(ReviewTicketRule::Wanted()) << "unlocked: its first track is next";
    // Without a current profile the rule answers no instead of failing.
    PlayerProfile::SetCurrentProfile(nullptr);
    EXPECT_FALSE(ReviewTicketRule::Wanted());
}

// Every achievement and board the game reports is in the play-services catalogue.
TEST(AchievementCatalogueTest, TheGameReportsOnlyIdsTheAccountHolds) {
    engine::Engine engine;
    engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
    platform::PlayServicesCatalogue catalogue;
    std::string error;
    // A fatal check, since a catalogue that did not load would make the lookups below fail one by
    // one; the parser's own message is printed.
    ASSERT_TRUE(platform::PlayServicesCatalogue::FromJsonFile(
        std::filesystem::path(KESTOVA_ASSETS_DIR) / "Configs/PlayServicesCatalogue.json", catalogue, error))
        << error;
    const auto held = [&](const std::string& id) { return catalogue.FindAchievement(id) != nullptr; };
    EXPECT_TRUE(held(AchievementSystem::FIRST_OF_MANY));
    // No override is set here, so these are the categories from the game's assets and not the
    // fixture's two.
    const std::vector<TrackCategory*> categories = TrackCategories::All();
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(categories.empty());
    for (const TrackCategory* category : categories) {
        EXPECT_TRUE(held(category->UnlockAchievementId))
            << category->Name << ": " << category->UnlockAchievementId;
        EXPECT_TRUE(held(category->AllGoldAchievementId))
            << category->Name << ": " << category->AllGoldAchievementId;
    }
    for (const Data::CarPreset* c : Data::CarPreset::LoadAll()) {
        // A free car is not unlocked, so it has no achievement to report.
        if (c->Unlock.Kind == "Free") continue;
        // The quotes in the message make an empty id visible.
        EXPECT_TRUE(held(c->AchievementId())) << c->CarCaption() << ": '" << c->AchievementId() << "'";
    }
    // Goes through the same id lookup the game offers for a board, so both the mapping and the
    // catalogue entry are checked.
    for (UI::Leaderboard board :
         {UI::Leaderboard::Track1, UI::Leaderboard::Track2, UI::Leaderboard::Track4, UI::Leaderboard::Track5})
        EXPECT_NE(catalogue.FindBoard(Services::LeaderboardIds::GetId(board)), nullptr)
            << static_cast<int>(board);
}

}  // namespace
