// The start-up scene's order of steps, its bar and its two ways of giving up.
#include "ui/startup/Intro.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "car/input/GameOptions.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/storage/SettingsStore.h"
#include "saves/LoadProfilePart.h"
#include "saves/PlayerProfile.h"
#include "tests/support/TempDir.h"
#include "ui/startup/Benchmark.h"
#include "ui/startup/BenchmarkPart.h"
#include "ui/startup/LoadScenePart.h"

using namespace Orrindale::Kestova;

namespace {

// A step that takes a number of frames and notes when it began and ended.
class FramesPart : public IntroPart {
    ENGINE_COMPONENT(FramesPart)
public:
    engine::Routine Execute() override {
        log->push_back(name + " begins");
        for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
        log->push_back(name + " ends");
    }
    std::string name;
    int frames = 0;
    std::vector<std::string>* log = nullptr;
};

// Stand-ins with the names the order check knows.
class RemoteConfigPart : public FramesPart {
    ENGINE_COMPONENT(RemoteConfigPart)
};

struct Events {
    std::shared_ptr<Orrindale::Kestova::Events::FloatGameEvent> benchmark =
        std::make_shared<Orrindale::Kestova::Events::FloatGameEvent>();
    std::shared_ptr<Orrindale::Kestova::Events::FloatGameEvent> scene =
        std::make_shared<Orrindale::Kestova::Events::FloatGameEvent>();
    std::shared_ptr<Orrindale::Kestova::Events::SceneOperationEvent> ready =
        std::make_shared<Orrindale::Kestova::Events::SceneOperationEvent>();

    void Wire(Intro& intro) const {
        intro.OnBenchmarkProgress = benchmark.get();
        intro.OnSceneProgress = scene.get();
        intro.OnSceneReady = ready.get();
    }
};

class IntroTest : public ::testing::Test {
protected:
    IntroTest() : store(dir.Path()) {
        engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
        Orrindale::Kestova::Saves::PlayerProfile::SetSettingsStore(&store);
        GameOptions::SetStore(&store);
    }

    // The start-up scene is first in the build list; the menu after it counts its builds.
    void RegisterScenes(bool withMenu) {
        engine.RegisterScene("StartUp", [](engine::Scene&) {});
        if (withMenu) engine.RegisterScene("MainMenu", [this](engine::Scene&) { ++menuBuilds; });
        engine.LoadScene("StartUp");
    }

    Intro& MakeIntro(const std::vector<engine::Ref<IntroPart>>& parts) {
        // Wired before it wakes, as a scene's references are.
        engine::GameObject& object = engine::GameObject::Create("Intro");
        object.SetActive(false);
        auto& intro = object.AddComponent<Intro>();
        events.Wire(intro);
        intro.Parts = parts;
        object.SetActive(true);
        return intro;
    }

    FramesPart& Part(const std::string& name, int frames) {
        auto& p = engine::GameObject::Create(name).AddComponent<FramesPart>();
        p.name = name;
        p.frames = frames;
        p.log = &log;
        return p;
    }

    LoadScenePart& ScenePart() {
        auto& p = engine::GameObject::Create("LoadScene").AddComponent<LoadScenePart>();
        p.OnSceneProgress = events.scene.get();
        p.OnSceneReady = events.ready.get();
        return p;
    }

    bool Logged(const std::string& line) const { return capture.Contains(engine::LogType::Error, line); }

    engine::LogCapture capture;
    testing_support::TempDir dir;
    Events events;  // assets: they outlive the scene's objects
    engine::Engine engine;
    engine::SettingsStore store;
    std::vector<std::string> log;
    int menuBuilds = 0;
};

}  // namespace

TEST_F(IntroTest, StepsRunOneAfterAnotherInListOrderAndAbsentOnesAreSkipped) {
    RegisterScenes(true);
    FramesPart& a = Part("a", 3);
    FramesPart& gone = Part("gone", 1);
    FramesPart& b = Part("b", 0);
    FramesPart& c = Part("c", 2);
    Intro& intro =
        MakeIntro({engine::Ref<IntroPart>(&a), engine::Ref<IntroPart>(), engine::Ref<IntroPart>(&gone),
                   engine::Ref<IntroPart>(&b), engine::Ref<IntroPart>(&c)});
    engine::GameObject::Destroy(gone.gameObject());  // a step the scene lost before it started
    engine.StepFrames(10);
    EXPECT_EQ(log,
              (std::vector<std::string>{"a begins", "a ends", "b begins", "b ends", "c begins", "c ends"}));
    EXPECT_TRUE(intro.StepsDone());
    ASSERT_EQ(intro.Steps().size(), 3u);
    EXPECT_EQ(intro.Steps()[0].step, "FramesPart");
    EXPECT_EQ(intro.Steps()[0].frames, 3);
    EXPECT_EQ(intro.Steps()[1].frames, 0);
    EXPECT_EQ(intro.Steps()[2].frames, 2);
    // No benchmark and no scene load: the bar stays empty and nothing switches.
    EXPECT_EQ(intro.Bar(), 0.0f);
    EXPECT_FALSE(intro.IsSwitchingScenes);
    EXPECT_FALSE(engine.quitRequested());
}

TEST_F(IntroTest, TheBarFillsNoFasterThanOneUnitASecondThenTheMenuActivates) {
    RegisterScenes(true);
    // A benchmark finished on an earlier start: its progress is 1 at once.
    store.SetInt(Benchmark::kStartedKey, 1);
    store.SetInt(Benchmark::kCompletedKey, 1);
    auto& benchmark = engine::GameObject::Create("Benchmark").AddComponent<Benchmark>();
    benchmark.SetEnabled(false);
    auto& benchmarkPart = engine::GameObject::Create("BenchmarkPart").AddComponent<BenchmarkPart>();
    benchmarkPart.Benchmark = &benchmark;
    benchmarkPart.OnProgress = events.benchmark.get();
    Intro& intro = MakeIntro({engine::Ref<IntroPart>(&benchmarkPart), engine::Ref<IntroPart>(&ScenePart())});

    // With every step done within a few frames, the bar's own pace decides: a second of frames.
    // The frame that fills it lets the menu activate, and the start-up scene goes with it.
    const engine::Ref<Intro> alive(&intro);
    int frames = 0;
    float last = 0.0f;
    while (alive && frames < 1000) {
        EXPECT_EQ(menuBuilds, 0) << "activated before the bar was full, frame " << frames;
        engine.Step(0.1f);
        ++frames;
        if (!alive) break;  // the frame the bar filled switched scenes
        EXPECT_LE(alive->Bar() - last, 0.1f + 1e-5f);
        EXPECT_LT(alive->Bar(), 1.0f);
        last = alive->Bar();
    }
    // Ten frames of 0.1 s at the least, plus the two the steps took to report.
    EXPECT_GE(frames, 10);
    EXPECT_LE(frames, 13);
    EXPECT_EQ(menuBuilds, 1);
    EXPECT_EQ(engine.activeScene()->name(), "MainMenu");
    EXPECT_FALSE(engine.quitRequested());
}

TEST_F(IntroTest, BothQuitPathsLogTheirErrorAndExitWithOne) {
    {
        // The start-up scene is the last in the build list: no scene to load.
        RegisterScenes(false);
        MakeIntro({engine::Ref<IntroPart>(&ScenePart())});
        engine.StepFrames(3);
        EXPECT_TRUE(Logged("There's no scene to load after intro."));
        EXPECT_TRUE(engine.quitRequested());
        EXPECT_EQ(engine.exitCode(), 1);
    }
    {
        // A full bar with no prepared scene: progress reported without any scene load behind it.
        engine::Engine second;
        capture.Clear();
        second.RegisterScene("StartUp", [](engine::Scene&) {});
        second.LoadScene("StartUp");
        engine::GameObject& object = engine::GameObject::Create("Intro");
        object.SetActive(false);
        events.Wire(object.AddComponent<Intro>());
        object.SetActive(true);
        second.Step(0.1f);
        events.benchmark->Dispatch(1.0f);
        events.scene->Dispatch(1.0f);
        for (int i = 0; i < 12 && !second.quitRequested(); ++i) second.Step(0.1f);
        EXPECT_TRUE(Logged("There is no scene ready for switching from an intro."));
        EXPECT_TRUE(second.quitRequested());
        EXPECT_EQ(second.exitCode(), 1);
    }
}

TEST_F(IntroTest, TheOrderCheckWantsTheRemoteConfigurationBeforeTheProfile) {
    auto& remote = engine::GameObject::Create("Remote").AddComponent<RemoteConfigPart>();
    auto& profile =
        engine::GameObject::Create("Profile").AddComponent<Orrindale::Kestova::Saves::LoadProfilePart>();
    auto& other = Part("other", 0);
    const engine::Ref<IntroPart> r(&remote), p(&profile), o(&other), none;
    struct Case {
        std::vector<engine::Ref<IntroPart>> parts;
        std::string error;
    };
    const std::vector<Case> cases = {
        {{r, p, o}, ""},
        {{o, r, none, p}, ""},
        {{o}, ""},
        {{r}, ""},
        {{p, r}, "the profile is loaded before the remote configuration"},
        {{o, p}, "the profile is loaded without the remote configuration"},
    };
    for (const Case& c : cases) EXPECT_EQ(Intro::CheckOrder(c.parts), c.error) << c.parts.size();
}

TEST_F(IntroTest, TheStartUpSceneGoingTellsTheSaveSystemThatTheGameStarted) {
    RegisterScenes(true);
    auto* saves = Orrindale::Kestova::Saves::SaveSystem::GetInstance();
    Intro& intro = MakeIntro({});
    intro.Saves = saves;
    engine.Step();
    EXPECT_FALSE(saves->GameStarted);
    engine.LoadScene("MainMenu");
    EXPECT_TRUE(saves->GameStarted);
}
