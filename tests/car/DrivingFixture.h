#pragma once
// A headless world to drive the real cars in: a flat road (layer 8) reaching from x = -1000 to 0
// and a patch of braking ground (layer 9) from 0 to 1000, both with their top at y = 0, plus a
// driver component that feeds the car its inputs once per frame, as the input component would.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "car/builder/CarBuilder.h"
#include "car/controller/CarController.h"
#include "car/definition/CarPreset.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace driving {

constexpr int kRoadLayer = 8;
constexpr int kBrakingGroundLayer = 9;
constexpr int kCarIds[] = {1, 2, 3, 4, 5, 6, 7, 8};

struct Inputs {
    float horizontal = 0.0f;
    float vertical = 0.0f;
    bool brake = false;
    bool handbrake = false;
};

// Calls `drive` every frame before the car reads its inputs.
class TestDriver : public engine::Component {
public:
    std::function<Inputs(CarController&)> drive;
    engine::Ref<CarController> car;
    void Update() override {
        if (car && drive) {
            const Inputs in = drive(*car);
            car->UpdateControls(in.horizontal, in.vertical, in.brake, in.handbrake);
        }
    }
};

struct DrivingFixture : ::testing::Test {
    engine::Engine engine;

    DrivingFixture() {
        engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
        AddGround("Road", kRoadLayer, -500.0f);
        AddGround("BrakingGround", kBrakingGroundLayer, 500.0f);
    }

    static engine::GameObject& AddGround(const char* name, int layer, float x) {
        auto& ground = engine::GameObject::Create(name);
        ground.SetLayer(layer);
        ground.transform().SetPosition(engine::Vector3(x, -0.5f, 0.0f));
        ground.AddComponent<engine::BoxCollider>().SetSize(engine::Vector3(1000.0f, 1.0f, 2000.0f));
        return ground;
    }

    // A car facing +z at (x, 0, z), with a driver attached.
    CarController& Build(int carId, float x = -500.0f, float z = -800.0f, float yawDegrees = 0.0f) {
        CarPose pose;
        pose.position = engine::Vector3(x, 0.0f, z);
        pose.rotation = glm::angleAxis(glm::radians(yawDegrees), engine::Vector3(0, 1, 0));
        engine::GameObject* object = CarBuilder::BuildCar(carId, pose);
        EXPECT_NE(object, nullptr);
        auto* car = object->GetComponent<CarController>();
        auto& driver = object->AddComponent<TestDriver>();
        driver.SetExecutionOrder(-10);
        driver.car = car;
        return *car;
    }
    TestDriver& DriverOf(CarController& car) { return *car.gameObject().GetComponent<TestDriver>(); }
    void Drive(CarController& car, std::function<Inputs(CarController&)> drive) {
        DriverOf(car).drive = std::move(drive);
    }

    // Steps frames for `seconds` of game time, calling `watch` after each frame.
    void Run(float seconds, const std::function<void(float t)>& watch = {}) {
        const int frames = static_cast<int>(std::lround(seconds * 60.0f));
        for (int i = 0; i < frames; ++i) {
            engine.Step();
            if (watch) watch(static_cast<float>(i + 1) / 60.0f);
        }
    }
    // Lets the car settle on its springs.
    void Settle(float seconds = 1.0f) { Run(seconds); }

    static engine::Vector3 Position(const CarController& car) { return car.transform().position(); }
    static float Kmh(const CarController& car) { return glm::length(car.rigidbody()->velocity()) * 3.6f; }
    // Puts the car to speed along its heading (the wheels spin up within a few steps).
    static void Launch(CarController& car, float kmh) {
        car.rigidbody()->SetVelocity(car.transform().forward() * (kmh / 3.6f));
    }
};

}  // namespace driving
