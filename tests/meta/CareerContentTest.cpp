// The career's authored data holds together: every category, tier and car condition resolves, the
// chains start where they should, and no car asks for more trophies than its category can give.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "car/definition/DataCarPreset.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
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
        if (!car->UnlockableAt.empty()) {
            EXPECT_NE(engine::Resources::Load<CategoryTier>(std::string(CategoryTier::kFolder) + "/" +
                                                            car->UnlockableAt),
                      nullptr);
        }
        if (car->Unlock.Kind != "CategoryTrophies") continue;
        const TrackCategory* category = nullptr;
        for (const TrackCategory* c : TrackCategories::All())
            if (c->name() == car->Unlock.Category || c->Name == car->Unlock.Category) category = c;
        ASSERT_NE(category, nullptr) << "category " << car->Unlock.Category;
        EXPECT_LE(car->Unlock.Count, category->Tracks.size())
            << "more trophies than the category's tracks give";
    }
    EXPECT_TRUE(log.Messages(engine::LogType::Error).empty());
}

}  // namespace
