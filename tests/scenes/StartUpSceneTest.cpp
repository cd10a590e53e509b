// The start-up scene as built for the game: its steps in an order the game can start with, the
// scene names the game relies on in the build list, and the benchmark scene's still scenery
// combined.
#include "scenes/StartUpScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/StaticBatching.h"
#include "meta/unlocks/TrackCategories.h"
#include "scenes/BenchmarkScene.h"
#include "scenes/SceneRegistry.h"
#include "ui/startup/Benchmark.h"
#include "ui/startup/Intro.h"
#include "ui/startup/SceneType.h"

using Orrindale::Kestova::Intro;

namespace {

std::vector<std::string> StepNames(const Intro& intro) {
    std::vector<std::string> names;
    for (const auto& part : intro.Parts) names.push_back(part ? part->TypeName() : "(none)");
    return names;
}

}  // namespace

TEST(StartUpSceneTest, AFullStartAndADirectOneListTheirStepsInAWorkableOrder) {
    engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
    struct Case {
        bool fullStart;
        std::vector<std::string> steps;
    };
    const std::vector<Case> cases = {
        {true,
         {"RemoteConfigPart", "AnalyticsPart", "LoadProfilePart", "LoadAchievementsPart", "BenchmarkPart",
          "InAppReviewPart", "LoadScenePart"}},
        {false, {"RemoteConfigPart", "AnalyticsPart", "LoadProfilePart", "LoadAchievementsPart"}},
    };
    for (const Case& c : cases) {
        engine::Engine engine;
        kestova::scenes::RegisterAll(engine);
        engine.Services().Get<kestova::scenes::StartUpSettings>().fullStart = c.fullStart;
        engine.LoadScene(kestova::scenes::StartUpScene::kSceneName);
        const Intro* intro = engine.FindObjectOfType<Intro>();
        ASSERT_NE(intro, nullptr);
        EXPECT_EQ(StepNames(*intro), c.steps) << c.fullStart;
        EXPECT_EQ(Intro::CheckOrder(intro->Parts), "");
        // The benchmark waits for its step.
        if (const auto* benchmark = engine.FindObjectOfType<Orrindale::Kestova::Benchmark>()) {
            EXPECT_FALSE(benchmark->enabled());
            EXPECT_TRUE(engine.HasScene(benchmark->Scene)) << benchmark->Scene;
        }
        EXPECT_EQ(c.fullStart, engine.FindObjectOfType<Orrindale::Kestova::Benchmark>() != nullptr);
    }
}

TEST(StartUpSceneTest, TheSceneNamesTheGameReliesOnAreInTheBuildInOrder) {
    engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
    engine::Engine engine;
    kestova::scenes::RegisterAll(engine);
    // The start-up loads the scene after it: the main menu.
    EXPECT_EQ(engine.SceneNameByBuildIndex(0), kestova::scenes::StartUpScene::kSceneName);
    EXPECT_EQ(engine.SceneNameByBuildIndex(1), std::string(Orrindale::Kestova::kMainMenuScene));
    EXPECT_TRUE(engine.HasScene(kestova::scenes::BenchmarkScene::kSceneName));
    // The menus load every career track by its scene name.
    const std::vector<Orrindale::Kestova::TrackCategory*> categories =
        Orrindale::Kestova::TrackCategories::All();
    ASSERT_FALSE(categories.empty());
    for (const Orrindale::Kestova::TrackCategory* category : categories)
        for (const auto& track : category->Tracks) {
            ASSERT_TRUE(track) << category->Name;
            EXPECT_TRUE(engine.HasScene(track->Scene)) << track->Scene;
        }
    EXPECT_EQ(Orrindale::Kestova::SceneTypeOf(Orrindale::Kestova::kMainMenuScene),
              Orrindale::Kestova::SceneType::MainMenu);
    EXPECT_EQ(Orrindale::Kestova::SceneTypeOf("MainMenuScene"), Orrindale::Kestova::SceneType::Track);
    EXPECT_EQ(Orrindale::Kestova::SceneTypeOf("test_track"), Orrindale::Kestova::SceneType::Track);
}

TEST(StartUpSceneTest, TheBenchmarkSceneCombinesItsStillScenery) {
    engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
    engine::Engine engine;
    kestova::scenes::RegisterAll(engine);
    engine.LoadScene(kestova::scenes::BenchmarkScene::kSceneName);
    engine.Step();
    const auto* batching = engine.FindObjectOfType<engine::StaticBatching>();
    ASSERT_NE(batching, nullptr);
    // Road, land, markings, posts and three colours of houses: a handful of looks for hundreds of
    // pieces.
    EXPECT_GT(batching->combinedRenderers(), 200);
    EXPECT_LE(batching->batchCount(), 8);
}
