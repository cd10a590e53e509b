// Frames under a platform overlay: the game stands still while run time and the overlay go on,
// and the application is paused for exactly as long as the overlay is shown.
#include "engine/core/ScreenOverlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// Writes down every hook of the game that runs, in order, into one shared journal.
class Journal {
public:
    std::vector<std::string> lines;
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines) n += l == line ? 1 : 0;
        return n;
    }
};

class Recorder : public Component {
public:
    Journal* journal = nullptr;
    void FixedUpdate() override { journal->lines.push_back("fixed"); }
    void Update() override { journal->lines.push_back("update"); }
    void LateUpdate() override { journal->lines.push_back("late"); }
    void OnApplicationPause(bool paused) override { journal->lines.push_back(paused ? "pause" : "resume"); }
    Routine EveryFrame() {
        for (;;) {
            journal->lines.push_back("routine");
            co_await NextFrame();
        }
    }
};

class StageSystem : public System {
public:
    Journal* journal = nullptr;
    void PollInput() override { journal->lines.push_back("input"); }
    void Animate(float) override { journal->lines.push_back("animate"); }
    void DrawUI() override { journal->lines.push_back("draw"); }
    void MixAudio(float) override { journal->lines.push_back("audio"); }
    void ApplicationPause(bool paused) override {
        journal->lines.push_back(paused ? "system pause" : "system resume");
    }
};

class Overlay : public ScreenOverlay {
public:
    Journal* journal = nullptr;
    std::vector<float> deltas;
    void OverlayFrame(float runDeltaTime) override {
        journal->lines.push_back("overlay");
        deltas.push_back(runDeltaTime);
    }
};

struct OverlayFixture : ::testing::Test {
    Engine engine;
    Journal journal;
    Recorder* recorder = nullptr;
    Overlay overlay;

    void SetUp() override {
        engine.AddSystem<StageSystem>().journal = &journal;
        recorder = &GameObject::Create("recorder").AddComponent<Recorder>();
        recorder->journal = &journal;
        recorder->StartRoutine(recorder->EveryFrame());
        overlay.journal = &journal;
        engine.StepFrames(3);
        journal.lines.clear();
    }
};

}  // namespace

TEST_F(OverlayFixture, SuspendedFramesRunOnlyInputOverlayAndDrawing) {
    const Engine::Clock before = engine.clock;
    ASSERT_TRUE(engine.ShowOverlay(overlay));
    EXPECT_TRUE(engine.framesSuspended());
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"pause", "system pause"}));
    journal.lines.clear();

    engine.StepFrames(120);
    EXPECT_EQ(journal.Count("input"), 120);
    EXPECT_EQ(journal.Count("overlay"), 120);
    EXPECT_EQ(journal.Count("draw"), 120);
    for (const char* still : {"fixed", "update", "late", "routine", "animate", "audio", "resume"})
        EXPECT_EQ(journal.Count(still), 0) << still;
    // The overlay comes after the frame's input and before its drawing.
    EXPECT_EQ(std::vector<std::string>(journal.lines.begin(), journal.lines.begin() + 3),
              (std::vector<std::string>{"input", "overlay", "draw"}));

    // The engine's clocks stand still; run time and the frame count go on.
    EXPECT_EQ(engine.clock.time, before.time);
    EXPECT_EQ(engine.clock.unscaledTime, before.unscaledTime);
    EXPECT_EQ(engine.clock.realtime, before.realtime);
    EXPECT_EQ(engine.clock.fixedTime, before.fixedTime);
    EXPECT_EQ(engine.clock.fixedStepCount, before.fixedStepCount);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_EQ(Time::unscaledDeltaTime(), 0.0f);
    EXPECT_NEAR(engine.clock.runTime, before.runTime + 2.0, 1e-6);
    EXPECT_EQ(engine.clock.frameCount, before.frameCount + 120);
    ASSERT_EQ(overlay.deltas.size(), 120u);
    EXPECT_FLOAT_EQ(overlay.deltas.back(), 1.0f / 60.0f);
}

TEST_F(OverlayFixture, TheFrameAfterTheOverlayGoesResumesFirstThenRunsAsUsual) {
    ASSERT_TRUE(engine.ShowOverlay(overlay));
    engine.StepFrames(10);
    const Engine::Clock before = engine.clock;
    engine.HideOverlay(overlay);
    EXPECT_FALSE(engine.framesSuspended());
    journal.lines.clear();

    engine.Step();
    ASSERT_GE(journal.lines.size(), 3u);
    EXPECT_EQ(journal.lines[0], "resume");
    EXPECT_EQ(journal.lines[1], "system resume");
    EXPECT_EQ(journal.lines[2], "input");
    for (const char* runs : {"update", "late", "routine", "animate", "draw", "audio"})
        EXPECT_EQ(journal.Count(runs), 1) << runs;
    EXPECT_EQ(journal.Count("overlay"), 0);
    // No time away is carried into the game: the frame is an ordinary one.
    EXPECT_FLOAT_EQ(engine.clock.unscaledDeltaTime, 1.0f / 60.0f);
    EXPECT_NEAR(engine.clock.time, before.time + 1.0 / 60.0, 1e-6);
    engine.Step();
    EXPECT_EQ(journal.Count("resume"), 1);
}

// A scene load asked for by the resume (the load behind an advert) comes at the end of that frame,
// not in the middle of the components hearing it.
TEST(OverlayResumeTest, ASceneLoadAtTheResumeWaitsForTheFramesEnd) {
    struct LoadOnResume : Component {
        void OnApplicationPause(bool paused) override {
            if (!paused) Engine::Current().LoadScene("Next");
        }
    };
    struct Witness : Component {
        int resumes = 0;
        void OnApplicationPause(bool paused) override { resumes += paused ? 0 : 1; }
    };
    Engine engine;
    int built = 0;
    engine.RegisterScene("Next", [&built](Scene&) { ++built; });
    engine.RegisterScene("First", [](Scene&) {
        GameObject::Create("loader").AddComponent<LoadOnResume>();
        GameObject::Create("witness").AddComponent<Witness>();
    });
    engine.LoadScene("First");
    engine.Step();
    Witness* witness = engine.FindObjectOfType<Witness>();
    ASSERT_NE(witness, nullptr);
    Overlay overlay;
    Journal journal;
    overlay.journal = &journal;
    engine.ShowOverlay(overlay);
    engine.Step();
    engine.HideOverlay(overlay);
    engine.Step();
    EXPECT_EQ(built, 1);
    EXPECT_EQ(engine.FindObjectOfType<Witness>(), nullptr);  // the first scene went after the frame
}

TEST_F(OverlayFixture, OneOverlayAtATimeAndOnlyTheShownOneHides) {
    Overlay other;
    other.journal = &journal;
    ASSERT_TRUE(engine.ShowOverlay(overlay));
    EXPECT_FALSE(engine.ShowOverlay(other));
    engine.HideOverlay(other);
    EXPECT_EQ(engine.overlay(), &overlay);
    engine.Step();
    EXPECT_EQ(journal.Count("overlay"), 1);
    EXPECT_TRUE(other.deltas.empty());

    // Hidden and shown again before a frame ran: the application stays paused throughout, so it
    // hears one pause and, after the second overlay, one resume.
    engine.HideOverlay(overlay);
    ASSERT_TRUE(engine.ShowOverlay(other));
    engine.Step();
    engine.HideOverlay(other);
    engine.Step();
    EXPECT_EQ(journal.Count("pause"), 1);
    EXPECT_EQ(journal.Count("resume"), 1);
    EXPECT_EQ(other.deltas.size(), 1u);
}
