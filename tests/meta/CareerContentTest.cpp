// The career's authored data holds together: every category, tier and car condition resolves, the
// chains start where they should, and no car asks for more trophies than its category can give.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "car/definition/DataCarPreset.h"
#include "core/balance/DriftRegimeSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "meta/CustomRaceMultiplier.h"
#include "meta/unlocks/CarTier.h"
#include "meta/unlocks/CarTiers.h"
#include "meta/unlocks/CategoryTier.h"
#include "meta/unlocks/TrackCategories.h"
#include "meta/unlocks/TrackCategory.h"
#include "meta/unlocks/TracksConfig.h"
#include "road/TrackData.h"

using namespace Orrindale::Kestova;

namespace {

class CareerContent : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
        TrackCategories::Override(nullptr);
    }
    engine::Engine engine;
};

TEST_F(CareerContent, CategoriesAndTracksFormChains) {
    engine::LogCapture log;
    const std::vector<TrackCategory*> categories = TrackCategories::All();
    ASSERT_FALSE(categories.empty());
    EXPECT_TRUE(categories.front()->IsFree) << "the first category is open on a new profile";
    std::set<std::uint32_t> categoryIds;
    std::set<const TrackData*> inCategories;
    for (size_t c = 0; c < categories.size(); ++c) {
        const TrackCategory& category = *categories[c];
        SCOPED_TRACE(category.Name);
        EXPECT_TRUE(categoryIds.insert(category.Id).second) << "category ids are unique";
        EXPECT_GE(category.Id, 1u);
        EXPECT_LE(category.Id, 65535u);
        ASSERT_TRUE(category.Tier) << "every category has a tier";
        EXPECT_FALSE(category.Tier->AllowedCars.empty());
        EXPECT_EQ(category.PreviousCategory.get(), c == 0 ? nullptr : categories[c - 1]);
        ASSERT_FALSE(category.Tracks.empty());
        for (size_t t = 0; t < category.Tracks.size(); ++t) {
            const TrackData* track = category.Tracks[t].get();
            ASSERT_NE(track, nullptr);
            SCOPED_TRACE(track->Scene);
            EXPECT_TRUE(inCategories.insert(track).second) << "a track sits in one category";
            EXPECT_EQ(track->Category.get(), &category);
            // A category's first track opens on its own; later ones wait on the track before.
            EXPECT_EQ(track->PreviousTrack.get(), t == 0 ? nullptr : category.Tracks[t - 1].get());
            if (track->IsFree) {
                EXPECT_FALSE(track->PreviousTrack) << "a free track has no previous track";
            }
            EXPECT_LT(track->BronzeTrophyScore, track->SilverTrophyScore);
            EXPECT_LT(track->SilverTrophyScore, track->GoldTrophyScore);
        }
    }
    EXPECT_TRUE(categories.front()->Tracks.front()->IsFree) << "the first track is open on a new profile";
    const TrackData* testTrack = TrackData::FindByScene("test_track");
    ASSERT_NE(testTrack, nullptr);
    EXPECT_FALSE(inCategories.contains(testTrack)) << "the test track is no career track";

    const TracksConfig* config = TracksConfig::Load();
    ASSERT_NE(config, nullptr);
    for (const TrackData* track : inCategories) EXPECT_EQ(config->Find(track->Id), track) << track->Scene;
    EXPECT_TRUE(log.Messages(engine::LogType::Error).empty());
}

TEST_F(CareerContent, EveryCarHasATierAndAConditionItsCategoryCanMeet) {
    engine::LogCapture log;
    CarTiers::Install();
    for (const Data::CarPreset* car : Data::CarPreset::LoadAll()) {
        SCOPED_TRACE(car->m_CarCaption);
        CarTier* tier = engine::Resources::Load<CarTier>(std::string(CarTier::kFolder) + "/" + car->Tier);
        ASSERT_NE(tier, nullptr) << "tier " << car->Tier;
        EXPECT_EQ(std::count(tier->Cars.begin(), tier->Cars.end(), car), 1) << "filed into its tier once";
        ASSERT_FALSE(car->Unlock.Kind.empty()) << "every car says how it unlocks";
        // Every car names the category tier where it becomes eligible, and the name resolves.
        EXPECT_FALSE(car->UnlockableAt.empty());
        EXPECT_NE(engine::Resources::Load<CategoryTier>(std::string(CategoryTier::kFolder) + "/" +
                                                        car->UnlockableAt),
                  nullptr)
            << "category tier " << car->UnlockableAt;
        if (car->Unlock.Kind != "CategoryTrophies") continue;
        const TrackCategory* category = nullptr;
        for (const TrackCategory* c : TrackCategories::All())
            if (c->name() == car->Unlock.Category || c->Name == car->Unlock.Category) category = c;
        ASSERT_NE(category, nullptr) << "category " << car->Unlock.Category;
        EXPECT_LE(car->Unlock.Count, category->Tracks.size())
            << "more trophies than the category's tracks give";
    }
    // Every tier of cars offers a choice of two at least.
    for (CarTier* tier : engine::Resources::LoadAll<CarTier>(CarTier::kFolder))
        EXPECT_GE(tier->Cars.size(), 2u) << "car tier " << tier->Title;
    EXPECT_TRUE(log.Messages(engine::LogType::Error).empty());
}

// The career as a player walks it: three categories of three or four tracks, each a tier of its
// own, whose requirements the category before can meet; a car to race every category with that is
// eligible by the time the category opens; the four leaderboards on four tracks; every track with
// its custom-race difficulties; every player car in the drift regime, the free Pellet first.
TEST_F(CareerContent, TheCareerCanBePlayedThroughFromTheFirstCategory) {
    engine::LogCapture log;
    CarTiers::Install();
    const std::vector<Data::CarPreset*> cars = Data::CarPreset::LoadAll();
    const std::vector<TrackCategory*> categories = TrackCategories::All();
    ASSERT_EQ(categories.size(), 3u);
    std::set<const CategoryTier*> tiers;
    std::map<UI::Leaderboard, int> boards;
    for (size_t c = 0; c < categories.size(); ++c) {
        const TrackCategory& category = *categories[c];
        SCOPED_TRACE(category.Name);
        EXPECT_GE(category.Tracks.size(), 3u);
        EXPECT_LE(category.Tracks.size(), 4u);
        ASSERT_TRUE(category.Tier);
        EXPECT_TRUE(tiers.insert(category.Tier.get()).second) << "each category has a tier of its own";
        // The lowest allowed car tier comes first: the car screen names it on "LOW TIER".
        for (size_t t = 1; t < category.Tier->AllowedCars.size(); ++t)
            EXPECT_LT(category.Tier->AllowedCars[t - 1]->Id, category.Tier->AllowedCars[t]->Id);
        EXPECT_EQ(category.IsFree, c == 0) << "only the first category is open from the start";
        if (c > 0) {
            const size_t before = categories[c - 1]->Tracks.size();
            EXPECT_GE(category.RequiredBronzeTrophies, 1);
            EXPECT_LE(category.RequiredBronzeTrophies, before)
                << "more bronze than the category before holds";
            EXPECT_LE(category.RequiredTotalTrophies, 3 * before)
                << "more trophies than the category before holds";
            EXPECT_GE(category.RequiredTotalTrophies, category.RequiredBronzeTrophies);
        }
        EXPECT_FALSE(category.FreeCoins.empty());
        // Some car the player can race here is eligible once this category or one before is open.
        bool raceable = false;
        for (const Data::CarPreset* car : cars) {
            const bool allowed =
                std::any_of(category.Tier->AllowedCars.begin(), category.Tier->AllowedCars.end(),
                            [&](const auto& tier) { return tier->name() == car->Tier; });
            bool eligible = car->UnlockableAt.empty();
            for (size_t earlier = 0; earlier <= c; ++earlier)
                eligible = eligible || categories[earlier]->Tier->name() == car->UnlockableAt;
            raceable = raceable || (allowed && eligible);
        }
        EXPECT_TRUE(raceable) << "no car that may race here is eligible by the time it opens";
        for (const auto& track : category.Tracks) {
            SCOPED_TRACE(track->Scene);
            EXPECT_GE(track->Id, 1);
            EXPECT_LE(track->Id, 65535);
            EXPECT_GT(track->Multiplier, 0.0f);
            EXPECT_GT(track->BronzeTrophyReward, 0u);
            EXPECT_LT(track->BronzeTrophyReward, track->SilverTrophyReward);
            EXPECT_LT(track->SilverTrophyReward, track->GoldTrophyReward);
            // The menus' card: the picture kestova-thumbnails rendered of this track.
            EXPECT_EQ(track->Thumbnail, "Thumbnails/" + track->Scene + ".png");
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(KESTOVA_ASSETS_DIR) /
                                                         track->Thumbnail))
                << track->Thumbnail;
            ASSERT_TRUE(track->Multipliers) << "custom-race difficulties";
            EXPECT_EQ(track->Multipliers->Length(), 3);
            if (track->Leaderboard != UI::Leaderboard::None) ++boards[track->Leaderboard];
        }
    }
    EXPECT_EQ(boards, (std::map<UI::Leaderboard, int>{{UI::Leaderboard::Track1, 1},
                                                      {UI::Leaderboard::Track2, 1},
                                                      {UI::Leaderboard::Track4, 1},
                                                      {UI::Leaderboard::Track5, 1}}))
        << "the four boards, each on one career track";
    EXPECT_EQ(TrackData::FindByScene("test_track")->Leaderboard, UI::Leaderboard::None);

    const auto* regime = engine::Resources::Load<GameBalance::DriftRegimeSettings>("Balance/DriftRegime");
    ASSERT_NE(regime, nullptr);
    std::vector<const CarPreset*> listed;
    for (const auto& car : regime->CarsForThisRegime()) listed.push_back(car.get());
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed.front(),
              static_cast<const CarPreset*>(engine::Resources::Load<Data::CarPreset>("cars/pellet")))
        << "a new profile opens on the free Pellet";
    for (const Data::CarPreset* car : cars)
        EXPECT_EQ(std::count(listed.begin(), listed.end(), static_cast<const CarPreset*>(car)), 1)
            << car->m_CarCaption << " is in the drift regime once";
    EXPECT_EQ(listed.size(), cars.size());
    EXPECT_TRUE(log.Messages(engine::LogType::Error).empty());
}

// Every achievement the career grants is in the play services' catalogue: each category's unlock
// and all-gold, each car that is not free; a free car grants none.
TEST_F(CareerContent, EveryAchievementItGrantsIsInTheCatalogue) {
    std::ifstream file(std::string(KESTOVA_ASSETS_DIR) + "/Configs/PlayServicesCatalogue.json");
    ASSERT_TRUE(file);
    const nlohmann::json catalogue = nlohmann::json::parse(file);
    std::set<std::string> ids;
    for (const auto& achievement : catalogue.at("achievements"))
        ids.insert(achievement.at("id").get<std::string>());
    EXPECT_TRUE(ids.contains("achievement_first_of_many"));
    for (const TrackCategory* category : TrackCategories::All()) {
        EXPECT_TRUE(ids.contains(category->UnlockAchievementId)) << category->Name << " unlock";
        EXPECT_TRUE(ids.contains(category->AllGoldAchievementId)) << category->Name << " all gold";
    }
    for (const Data::CarPreset* car : Data::CarPreset::LoadAll()) {
        if (car->Unlock.Kind == "Free")
            EXPECT_TRUE(car->AchievementId().empty()) << car->m_CarCaption;
        else
            EXPECT_TRUE(ids.contains(car->AchievementId())) << car->m_CarCaption;
    }
}

}  // namespace
