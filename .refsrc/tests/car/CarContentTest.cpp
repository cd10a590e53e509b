// Checks every car shipped in assets/cars: it loads, is complete, and its numbers describe the car
// it claims to be. The performance figures come from a plain straight-line model (engine torque
// through the gears, limited by the driven tyres' grip, against rolling resistance and air drag);
// the real handling adds wheel spin and body dynamics, so the model only needs to land near the
// authored targets. It catches a wrong final drive, a torque typo or a gear table that cannot
// reach its top speed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "car/definition/DataCarPreset.h"
#include "core/RemoteConfigRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace {

using Preset = Orrindale::Kestova::Data::CarPreset;

constexpr float kGravity = 9.81f;

// Every car the game ships, loaded as the game loads them; any load error fails the test.
std::vector<Preset*> LoadShippedCars() {
    engine::Resources::UnloadAll();
    engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
    engine::LogCapture log;
    auto cars = engine::Resources::LoadAll<Preset>("cars");
    for (const auto& e : log.Entries()) ADD_FAILURE() << e.message;
    return cars;
}

float FrontWeightShare(const CarTemplateData& t) {
    return (t.CenterOfMass.z + t.Body.WheelBase * 0.5f) / t.Body.WheelBase;
}

float DrivenGrip(const CarTemplateData& t) {
    const float front = FrontWeightShare(t);
    const float frontGrip =
        front * t.FrontAxle.ForwardFriction.ExtremumValue * t.FrontAxle.ForwardFriction.Stiffness;
    const float rearGrip =
        (1.0f - front) * t.RearAxle.ForwardFriction.ExtremumValue * t.RearAxle.ForwardFriction.Stiffness;
    switch (t.Config.DriveType) {
        case DriveType::FWD:
            return frontGrip * t.Mass * kGravity;
        case DriveType::RWD:
            return rearGrip * t.Mass * kGravity;
        case DriveType::AWD:
            return (frontGrip + rearGrip) * t.Mass * kGravity;
    }
    return 0.0f;
}

// Seconds from rest to 100 km/h at full throttle, shifting at RpmToNextGear.
float EstimateZeroTo100(const CarTemplateData& t) {
    const CarConfig& c = t.Config;
    const float r = t.Body.WheelRadius;
    const float grip = DrivenGrip(t);
    const float dt = 0.005f;
    float v = 0.0f;
    size_t gear = 0;
    for (float time = 0.0f; time < 30.0f; time += dt) {
        const float ratio = c.GearsRatio[gear] * c.MainRatio;
        const float wheelRpm = v / (2.0f * 3.14159265f * r) * 60.0f;
        const float rpm = std::max(c.MinRPM, wheelRpm * ratio);
        const float engineTorque = wheelRpm * ratio < c.CutOffRPM
                                       ? c.MotorTorqueFromRpmCurve.Evaluate(rpm * 0.001f) * c.MaxMotorTorque
                                       : 0.0f;
        const float drive = std::min(0.85f * engineTorque * ratio / r, grip);
        const float resist = 0.012f * t.Mass * kGravity + 0.5f * 1.2f * 0.7f * v * v;
        v += (drive - resist) / t.Mass * dt;
        if (rpm > c.RpmToNextGear && gear + 1 < c.GearsRatio.size()) ++gear;
        if (v >= 100.0f / 3.6f) return time;
    }
    return 30.0f;
}

// Top speed the top gear allows before the ignition cut-off.
float GearingTopSpeedKmh(const CarTemplateData& t) {
    const CarConfig& c = t.Config;
    const float wheelRpm = c.CutOffRPM / (c.GearsRatio.back() * c.MainRatio);
    return wheelRpm / 60.0f * 2.0f * 3.14159265f * t.Body.WheelRadius * 3.6f;
}

// Metres to stop from 100 km/h with the foot brake on all four wheels, limited by grip.
float BrakingDistance(const CarTemplateData& t) {
    const float brakeDecel = 4.0f * t.Config.MaxBrakeTorque / t.Body.WheelRadius / t.Mass;
    const float decel = std::min(brakeDecel, kGravity * t.FrontAxle.ForwardFriction.ExtremumValue);
    const float v = 100.0f / 3.6f;
    return v * v / (2.0f * decel);
}

}  // namespace

TEST(CarContentTest, FiveOrMoreCarsLoadAcrossAllThreeDriveTypes) {
    const auto cars = LoadShippedCars();
    ASSERT_GE(cars.size(), 5u);
    std::set<DriveType> drives;
    std::set<std::string> captions;
    std::set<int> ids;
    for (const auto* car : cars) {
        drives.insert(car->Config().DriveType);
        captions.insert(car->CarCaption());
        ids.insert(car->Id());
    }
    EXPECT_EQ(drives.size(), 3u);
    EXPECT_EQ(captions.size(), cars.size());
    // Ids key the profile's records: two cars must never share one.
    EXPECT_EQ(ids.size(), cars.size());
}

TEST(CarContentTest, EveryCarIsCompleteAndPhysicallyPlausible) {
    for (const auto& car : LoadShippedCars()) {
        SCOPED_TRACE(car->CarCaption());
        const CarTemplateData& t = car->CarTemplate();
        const CarConfig& c = t.Config;
        EXPECT_GE(t.Mass, 1000.0f);
        EXPECT_LE(t.Mass, 1700.0f);
        EXPECT_GE(c.MaxMotorTorque, 140.0f);
        EXPECT_LE(c.MaxMotorTorque, 460.0f);
        EXPECT_GE(c.GearsRatio.size(), 5u);
        EXPECT_LE(c.GearsRatio.size(), 6u);
        EXPECT_FALSE(car->AvailibleColors().empty());
        EXPECT_FALSE(car->SecondaryColors().empty());
        EXPECT_FALSE(car->TertiaryColors().empty());
        EXPECT_FALSE(car->QuaternaryColors().empty());
        EXPECT_FALSE(car->Wheels().empty());
        EXPECT_FALSE(car->Wings().empty());
        EXPECT_FALSE(car->Description().empty());
        EXPECT_FALSE(car->Unlock.Kind.empty());
        // The body must sit on its wheels.
        EXPECT_LT(t.Body.TrackFront + t.Body.WheelWidth, t.Body.Width + 0.05f);
        EXPECT_LT(t.Body.WheelRadius * 2.0f, t.Body.BeltHeight);
        EXPECT_GT(t.Body.Height, t.Body.BeltHeight);
        EXPECT_GT(t.CenterOfMass.y, t.Body.GroundClearance);
        EXPECT_LT(t.CenterOfMass.y, t.Body.BeltHeight);

        for (CarTuningType type : kAllCarTuningTypes) {
            SCOPED_TRACE(std::string(CarTuningTypeName(type)));
            const CarTuning& tuning = c.Tuning(type);
            EXPECT_GE(tuning.Count(), 3);
            EXPECT_LE(tuning.Count(), 5);
            for (int stage = 2; stage <= tuning.Count(); ++stage)
                EXPECT_GT(tuning.GetCost(stage), tuning.GetCost(stage - 1)) << "stage " << stage;
            for (const CarTuningStage& s : tuning.Stages) {
                EXPECT_GT(s.Cost, 0u);
                // Top-speed stages lower the final drive so that every gear reaches further.
                if (type == CarTuningType::TopSpeed)
                    EXPECT_LT(s.Increase, 0.0f);
                else
                    EXPECT_GT(s.Increase, 0.0f);
            }
        }
    }
}

TEST(CarContentTest, PerformanceMatchesTheTargetsAndDiffersBetweenCars) {
    float quickest = 1e9f, slowest = 0.0f;
    for (const auto& car : LoadShippedCars()) {
        SCOPED_TRACE(car->CarCaption());
        const CarTemplateData& t = car->CarTemplate();
        EXPECT_GE(t.Targets.ZeroTo100Seconds, 3.0f);
        EXPECT_LE(t.Targets.ZeroTo100Seconds, 12.0f);
        const float estimate = EstimateZeroTo100(t);
        EXPECT_NEAR(estimate, t.Targets.ZeroTo100Seconds, 0.2f * t.Targets.ZeroTo100Seconds);
        EXPECT_NEAR(GearingTopSpeedKmh(t), t.Targets.TopSpeedKmh, 0.05f * t.Targets.TopSpeedKmh);
        const float stop = BrakingDistance(t);
        EXPECT_GE(stop, 30.0f);
        EXPECT_LE(stop, 70.0f);
        quickest = std::min(quickest, estimate);
        slowest = std::max(slowest, estimate);
    }
    EXPECT_GT(slowest / quickest, 2.0f);
}

// A handbrake pull must lock the rear wheels, or the car cannot be thrown into a slide.
TEST(CarContentTest, HandbrakeOutgripsTheRearTyres) {
    for (const auto& car : LoadShippedCars()) {
        SCOPED_TRACE(car->CarCaption());
        const CarTemplateData& t = car->CarTemplate();
        const float rearLoadPerWheel = (1.0f - FrontWeightShare(t)) * t.Mass * kGravity * 0.5f;
        const float lockTorque =
            rearLoadPerWheel * t.RearAxle.ForwardFriction.ExtremumValue * t.Body.WheelRadius;
        EXPECT_GT(t.Config.MaxHandbrakeTorque, 1.2f * lockTorque);
    }
}

TEST(CarContentTest, RemoteKeysOfAllCarsAreDistinct) {
    auto cars = LoadShippedCars();
    RemoteConfigRegistry registry;
    for (auto* car : cars) car->RegisterRemoteKeys(registry);
    EXPECT_EQ(registry.Entries().size(), 3 * cars.size());
}
