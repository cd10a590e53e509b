/*
 * Drives scene changes through the loading screen and watches it frame by frame. A load request
 * makes the screen or reuses it, may first pass through a hook that holds the load back, waits for
 * a pending review ticket, then fills the bar, changes the scene and fades out. The screen is one
 * object that outlives the scenes, and the hook is a single shared slot that a load request
 * empties.
 */
#include "ui/base/LoadingScreenUI.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "platform/LocalPlayServices.h"
#include "platform/MainThreadQueue.h"
#include "platform/MainThreadQueueSystem.h"
#include "services/play/InAppReview.h"
#include "tests/support/TempDir.h"
#include "ui/base/LoadingScreen.h"

namespace {

using Orrindale::Kestova::LoadingScreen;
using Orrindale::Kestova::LoadingScreenUI;

class LoadingScreenTest : public ::testing::Test {
protected:
    engine::Engine engine;
    int built = 0;

    // Starts in Menu with Track as the place to go. The template counts its uses, which is how a
    // test can tell a reused screen from a new one.
    void SetUp() override {
        engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
        engine.RegisterScene("Menu", [](engine::Scene&) { engine::GameObject::Create("MenuThing"); });
        engine.RegisterScene("Track", [](engine::Scene&) { engine::GameObject::Create("TrackThing"); });
        engine::Templates::Register("LoadingScreenUI", [this](engine::GameObject& root) {
            ++built;
            LoadingScreenUI::Build(root);
        });
        engine.LoadScene("Menu");
    }

    bool SceneIs(const char* name) const {
        return engine.activeScene() != nullptr && engine.activeScene()->name() == name;
    }
};

TEST_F(LoadingScreenTest, OnePersistentScreenShowsTheLoadAndFadesAway) {
    LoadingScreenUI::LoadScene("Track");
    LoadingScreenUI* screen = LoadingScreenUI::Instance();
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(dynamic_cast<LoadingScreen*>(screen), nullptr);
    EXPECT_TRUE(screen->IsShown());
    EXPECT_FLOAT_EQ(screen->Fading->alpha, 1.0f);
    EXPECT_FLOAT_EQ(screen->ProgressSlider->value(), 0.0f);

    float lastBar = 0.0f;
    int frames = 0;
    // The cap of 60 frames turns a load that hangs into a failed assertion instead of an endless
    // test.
    while (!SceneIs("Track") && frames++ < 60) {
        engine.Step();
        // The bar may stand still but must not run backwards.
        EXPECT_GE(screen->ProgressSlider->value(), lastBar);
        lastBar = screen->ProgressSlider->value();
    }
    ASSERT_TRUE(SceneIs("Track"));
    EXPECT_EQ(LoadingScreenUI::Instance(), screen);  // kept across the load
    EXPECT_TRUE(screen->IsShown());
    // The fade is sampled partway: after 0.25 s the alpha is below 0.75 but not yet zero, and
    // after 0.6 s in total the screen is hidden.
    engine.StepSeconds(0.25f);
    EXPECT_GT(screen->Fading->alpha, 0.0f);
    EXPECT_LT(screen->Fading->alpha, 0.75f);
    engine.StepSeconds(0.35f);
    EXPECT_FALSE(screen->IsShown());

    // The next load uses the same object.
    LoadingScreenUI::LoadScene("Menu");
    EXPECT_EQ(LoadingScreenUI::Instance(), screen);
    EXPECT_EQ(built, 1);
}

TEST_F(LoadingScreenTest, TheHookDecidesWhenTheLoadGoesOnAndIsUsedOnce) {
    std::function<void()> later;
    int hooked = 0;
    LoadingScreenUI::BeforeLoadScene() = [&](std::function<void()> proceed) {
        ++hooked;
        // Keeps the continuation instead of calling it, so LoadScene returns with the load still
        // held back.
        later = std::move(proceed);
    };
    LoadingScreenUI::LoadScene("Track");
    EXPECT_EQ(hooked, 1);
    // The slot is already empty before the continuation runs, so the next load will not meet the
    // same hook.
    EXPECT_FALSE(LoadingScreenUI::BeforeLoadScene());
    LoadingScreenUI* screen = LoadingScreenUI::Instance();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->IsShown());  // the advert is still up
    // Time alone does not start the load; only calling the continuation does.
    engine.StepFrames(10);
    EXPECT_TRUE(SceneIs("Menu"));
    later();
    EXPECT_TRUE(screen->IsShown());
    engine.StepFrames(30);
    EXPECT_TRUE(SceneIs("Track"));
}

TEST_F(LoadingScreenTest, ALoadWhileShownIsRefusedWithItsHook) {
    LoadingScreenUI::LoadScene("Track");
    int hooked = 0;
    // This hook would let the load go on at once, so a count of zero shows that it was dropped
    // without being called.
    LoadingScreenUI::BeforeLoadScene() = [&](const std::function<void()>& proceed) {
        ++hooked;
        proceed();
    };
    engine::LogCapture log;
    LoadingScreenUI::LoadScene("Menu");
    EXPECT_EQ(log.Messages(engine::LogType::Error), (std::vector<std::string>{"Loading in process!"}));
    EXPECT_EQ(hooked, 0);
    EXPECT_FALSE(LoadingScreenUI::BeforeLoadScene());  // the refused request's advert is gone too
    // The first load was not disturbed by the refused one and still ends in Track.
    engine.StepSeconds(2.0f);
    EXPECT_TRUE(SceneIs("Track"));
}

TEST_F(LoadingScreenTest, APendingReviewTicketIsPreparedBeforeTheSceneLoads) {
    platform::MainThreadQueue queue;
    engine.AddSystem<platform::MainThreadQueueSystem>(queue);
    testing_support::TempDir dir;
    platform::PlayServicesSettings settings;
    settings.PlayerId = "g042";
    // Ten frames of delay leave room to look at the screen while the review request is still
    // running.
    settings.LatencyFrames = 10;
    platform::LocalPlayServices play(dir.Path(), queue, settings);
    platform::IPlayServices::SetCurrent(&play);
    // A rule that says yes each time, so a ticket is pending when the load begins.
    Orrindale::Kestova::Services::InAppReview::SetTicketRule([] { return true; });
    auto* review = Orrindale::Kestova::Services::InAppReview::GetInstance();

    LoadingScreenUI::LoadScene("Track");
    LoadingScreenUI* screen = LoadingScreenUI::Instance();
    ASSERT_NE(screen, nullptr);
    engine.StepFrames(5);
    EXPECT_TRUE(review->IsLoadingPopup()) << "the wait started the request";
    EXPECT_FLOAT_EQ(screen->ProgressSlider->value(), 0.0f) << "the load waits for it";
    EXPECT_TRUE(SceneIs("Menu"));
    int frames = 0;
    while (!SceneIs("Track") && frames++ < 60) engine.Step();
    EXPECT_TRUE(SceneIs("Track"));
    EXPECT_TRUE(review->IsPopupReady());
    // The 5 frames stepped above and at least 5 in the loop make up the 10 of the delay, so the
    // scene cannot have changed before the answer came.
    EXPECT_GE(frames, 5);
    // The service is a local of this test, so it must not stay current after it is destroyed.
    platform::IPlayServices::SetCurrent(nullptr);
}

TEST_F(LoadingScreenTest, WithoutATemplateTheGamesOwnLookIsBuilt) {
    // An engine of its own with a scene but no template registered, unlike the fixture's.
    engine::Engine own;
    engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
    own.RegisterScene("Menu", [](engine::Scene&) {});
    LoadingScreenUI::LoadScene("Menu");
    LoadingScreenUI* screen = LoadingScreenUI::Instance();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->Fading);
    EXPECT_TRUE(screen->ProgressSlider);
}

}  // namespace
