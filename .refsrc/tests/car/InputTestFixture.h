#pragma once
// A headless engine with the input system, where a test queues what the devices report in the
// next frame (touches, keys, tilt) as the window would.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "car/handling/CarController.h"
#include "car/input/GameOptions.h"
#include "car/input/UserControl.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/UISystem.h"
#include "tests/support/TempDir.h"

struct InputFixture : ::testing::Test {
    // Before the engine, so the options' store outlives everything the engine tears down.
    testing_support::TempDir dir;
    engine::SettingsStore store{dir.Path()};
    engine::Engine engine;
    engine::InputSystem& input = engine.AddSystem<engine::InputSystem>();
    engine::UISystem& ui = engine.AddSystem<engine::UISystem>();  // on-screen buttons are hit-tested
    std::vector<std::function<void(engine::InputState&)>> nextFrame;

    InputFixture() {
        engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
        input.AddDevice([this] {
            auto pending = std::move(nextFrame);
            nextFrame.clear();
            for (auto& report : pending) report(engine::Input::state());
        });
        GameOptions::SetStore(&store);
        engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    }

    // Reported by the devices at the start of the next frame.
    void Report(std::function<void(engine::InputState&)> report) { nextFrame.push_back(std::move(report)); }
    void Touch(int finger, engine::Vector2 p) {
        Report([=](engine::InputState& s) { s.BeginTouch(finger, p); });
    }
    void Move(int finger, engine::Vector2 p) {
        Report([=](engine::InputState& s) { s.MoveTouch(finger, p); });
    }
    void Lift(int finger) {
        Report([=](engine::InputState& s) { s.EndTouch(finger); });
    }
    void Frame(int frames = 1) { engine.StepFrames(frames); }
};
