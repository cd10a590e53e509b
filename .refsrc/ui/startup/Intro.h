#pragma once
// The start-up scene's conductor. When the scene starts it converts the oldest installs'
// key-value data, resets the daily-goal targets, then runs the steps of Parts one after the other
// (an absent entry is skipped; no step has a time limit). Meanwhile it fills the bar from the
// benchmark's and the scene load's progress, half each, by at most the frame's unscaled duration
// (a full bar takes a second at least); the first time the bar is full it lets the prepared scene
// activate, or, with none prepared, quits with exit code 1. When the start-up scene goes, the
// save system hears that the game has started.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseBehaviour.h"
#include "core/IntroPart.h"
#include "core/events/FloatGameEvent.h"
#include "core/events/SceneOperationEvent.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"
#include "saves/SaveSystem.h"

namespace Orrindale::Kestova {

class Intro : public Orrindale::BaseBehaviour {
    ENGINE_COMPONENT(Intro)
public:
    static constexpr const char* kNoSceneReadyError = "There is no scene ready for switching from an intro.";
    static constexpr int kQuitExitCode = 1;

    // How long one step took, for the start-up report.
    struct StepRecord {
        std::string step;  // the step's class name
        double ms = 0.0;
        std::int64_t frames = 0;
    };

    void CheckDependencies() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Empty when the steps are in an order the game can start with, else what is wrong: the
    // profile needs the remote configuration's values (a new profile's tires, the goal targets).
    static std::string CheckOrder(const std::vector<engine::Ref<IntroPart>>& parts);

    engine::Ref<Orrindale::Kestova::Saves::SaveSystem> Saves;
    engine::Ref<engine::Slider> indicator;
    std::uint8_t Tires = 0;  // the tire capacity a converted profile starts with
    // Off for a start whose profile lives in memory only: then nothing of the profile is written.
    bool ConvertLegacyProfile = true;
    std::vector<engine::Ref<IntroPart>> Parts;
    int Part = 0;
    Events::FloatGameEvent* OnBenchmarkProgress = nullptr;
    Events::FloatGameEvent* OnSceneProgress = nullptr;
    Events::SceneOperationEvent* OnSceneReady = nullptr;
    float BenchmarkLoad = 0.0f;
    float SceneLoad = 0.0f;
    bool IsSwitchingScenes = false;
    std::shared_ptr<engine::AsyncOperation> NextScene;
    std::string QuitError;  // the error the start-up quit the game with, if it did
    // Sets every daily goal's default and remote target to its authored one; none until the daily
    // goals exist.
    std::function<void()> ResetDailyGoalTargets;

    float Bar() const { return bar_; }
    // The game had never run on this device before this start.
    bool FirstStart() const { return firstStart_; }
    // Every step has finished.
    bool StepsDone() const { return stepsDone_; }
    const std::vector<StepRecord>& Steps() const { return steps_; }

private:
    engine::Routine RunParts();
    void BeginStep(const IntroPart& part);
    void EndStep();
    void BenchmarkProgress(float progress) { BenchmarkLoad = progress; }
    void SceneProgress(float progress) { SceneLoad = progress; }
    void SceneReady(std::shared_ptr<engine::AsyncOperation> load) { NextScene = std::move(load); }

    float bar_ = 0.0f;
    bool stepsDone_ = false;
    bool firstStart_ = false;
    std::vector<StepRecord> steps_;
    std::chrono::steady_clock::time_point stepStart_;
    std::int64_t stepStartFrame_ = 0;
};

}  // namespace Orrindale::Kestova
