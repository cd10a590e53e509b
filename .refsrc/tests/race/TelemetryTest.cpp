// The telemetry log: header, one row per physics step from the car on it, the route-progress
// columns only for a car that has route progress, and failures that are reported instead of lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "car/handling/CarController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/WheelCollider.h"
#include "race/PositioningCar.h"
#include "race/telemetry/CarTelemetry.h"
#include "race/telemetry/TelemetryLog.h"
#include "tests/support/TempDir.h"

namespace {

// getline drops the line feed and still returns a last line that lacks one. A file that can't be
// opened gives an empty list, which the size checks in the tests then catch.
std::vector<std::string> Lines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Counts commas plus one, which is enough because the log's columns are plain numbers without
// quoting.
std::size_t Fields(const std::string& line) {
    return static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) + 1;
}

// The 14 columns that are present for any car. The three progress columns are appended after
// these, so the positions here hold in both layouts.
const char* kHeader =
    "t,x,y,z,speed_kmh,velocity_angle,gear,rpm,steer,throttle,brake,handbrake,max_slip,wheel_angle";

}  // namespace

// Each column has its own precision: time, position and slip get three decimals, speed, angles and
// throttle two, and rpm, brake and handbrake none. So 6543.4 is written as 6543 and 0.4567 as
// 0.457.
TEST(TelemetryLog, WritesTheHeaderWithTheFirstRowAndFormatsEveryColumn) {
    testing_support::TempDir dir;
    std::string error;
    auto log = TelemetryLog::Open((dir.Path() / "run.csv").string(), error);
    ASSERT_NE(log, nullptr) << error;
    TelemetryLog::Row row;
    row.t = 0.02;
    row.position = {1.5f, 0.25f, -3.0f};
    row.speedKmh = 61.234f;
    row.velocityAngle = -32.5f;
    row.gear = 3;
    row.rpm = 6543.4f;
    row.steer = 12.25f;
    row.throttle = 0.8f;
    row.brake = 0.0f;
    row.handbrake = 2500.0f;
    row.maxSlip = 0.4567f;
    row.wheelAngle = -4.25f;
    log->Write(row);
    row.t = 0.04;
    row.gear = -1;
    log->Write(row);
    // Counts data rows without the header, so two rows here mean three lines in the file.
    EXPECT_EQ(log->rows(), 2);
    // Close comes before reading back, so that no row is still waiting in a buffer when the file
    // is compared.
    ASSERT_TRUE(log->Close(error)) << error;

    const auto lines = Lines(dir.Path() / "run.csv");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], kHeader);
    EXPECT_EQ(lines[1], "0.020,1.500,0.250,-3.000,61.23,-32.50,3,6543,12.25,0.80,0,2500,0.457,-4.25");
    EXPECT_EQ(lines[2].substr(0, 6), "0.040,");
    // Gear -1 has to keep its sign. No other column of this row can produce the text ",-1,", so
    // the search is unambiguous.
    EXPECT_NE(lines[2].find(",-1,"), std::string::npos);
}

TEST(TelemetryLog, ProgressColumnsComeWithACarThatHasRouteProgress) {
    testing_support::TempDir dir;
    std::string error;
    auto log = TelemetryLog::Open((dir.Path() / "run.csv").string(), error);
    ASSERT_NE(log, nullptr);
    TelemetryLog::Row row;
    // Set before the first Write, because the header goes out with that row and has to name the
    // extra columns.
    row.hasProgress = true;
    row.progress = 0.25f;
    row.progressDistance = 125.5f;
    row.wrongDirection = true;
    log->Write(row);
    ASSERT_TRUE(log->Close(error));
    const auto lines = Lines(dir.Path() / "run.csv");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(kHeader) + ",progress,progress_distance,wrong_direction");
    EXPECT_EQ(Fields(lines[0]), Fields(lines[1]));
    // Progress is written with four decimals, its distance with two and the direction flag as 1 or
    // 0.
    EXPECT_TRUE(lines[1].ends_with(",0.2500,125.50,1")) << lines[1];
}

TEST(TelemetryLog, AFileThatCannotBeWrittenIsOneLineOfError) {
    testing_support::TempDir dir;
    std::string error;
    // The parent directory doesn't exist and Open doesn't create it: it returns null and explains
    // why through the error string.
    EXPECT_EQ(TelemetryLog::Open((dir.Path() / "missing" / "run.csv").string(), error), nullptr);
    EXPECT_NE(error.find("cannot write telemetry"), std::string::npos);
    EXPECT_EQ(error.find('\n'), std::string::npos);

    // A full device: the rows are lost, and closing says so.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    auto log = TelemetryLog::Open("/dev/full", error);
    ASSERT_NE(log, nullptr);
    TelemetryLog::Row row;
    // Enough rows to overflow an ordinary stream buffer, so writes fail long before Close, and the
    // failure has to be remembered until then.
    for (int i = 0; i < 3000; ++i) log->Write(row);
    EXPECT_FALSE(log->Close(error));
    // The string still held the message of the earlier failed Open, which doesn't name this path,
    // so finding it proves that Close set a new one.
    EXPECT_NE(error.find("/dev/full"), std::string::npos);
}

TEST(CarTelemetry, OneRowPerPhysicsStepFromTheCarItRidesOn) {
    engine::Engine engine;
    engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
    testing_support::TempDir dir;
    std::string error;
    // Shared ownership: the component holds the log while the test keeps its own pointer to count
    // the rows and close it.
    std::shared_ptr<TelemetryLog> log = TelemetryLog::Open((dir.Path() / "car.csv").string(), error);
    ASSERT_NE(log, nullptr);

    engine::GameObject& object = engine::GameObject::Create("Car");
    object.transform().SetPosition({4.0f, 0.5f, 7.0f});
    auto& car = object.AddComponent<CarController>();
    car.CurrentSpeed = 20.0f;
    car.VelocityAngle = 25.0f;
    car.CurrentGear = 2;
    object.AddComponent<CarTelemetry>().Log = log;
    // A step is 0.02 s, so one second gives about 50 rows. The exact count is taken from the
    // engine clock below, and the figure of 50 is allowed to be one off.
    engine.StepSeconds(1.0f);  // 50 physics steps
    const int rows = log->rows();
    ASSERT_TRUE(log->Close(error));

    const auto lines = Lines(dir.Path() / "car.csv");
    EXPECT_EQ(rows, static_cast<int>(engine.clock.fixedStepCount));
    EXPECT_NEAR(rows, 50, 1);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(rows) + 1);
    EXPECT_EQ(lines[0], kHeader);
    // CurrentSpeed is in metres per second and the column in km/h: 20 x 3.6 = 72.00.
    EXPECT_NE(lines[1].find(",4.000,0.500,7.000,72.00,25.00,2,"), std::string::npos) << lines[1];
    // Time advances one fixed step per row.
    EXPECT_EQ(lines[2].substr(0, 5), "0.040");
}

// Nothing connects the two components by hand: CarTelemetry finds the PositioningCar on its own
// object, and its presence alone switches the log to the longer layout.
TEST(CarTelemetry, ACarWithRouteProgressFillsTheProgressColumns) {
    engine::Engine engine;
    engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
    testing_support::TempDir dir;
    std::string error;
    std::shared_ptr<TelemetryLog> log = TelemetryLog::Open((dir.Path() / "car.csv").string(), error);
    ASSERT_NE(log, nullptr);
    engine::GameObject& object = engine::GameObject::Create("Car");
    object.AddComponent<CarController>();
    auto& progress = object.AddComponent<PositioningCar>();
    progress.ProgressDistance = 42.0f;
    object.AddComponent<CarTelemetry>().Log = log;
    engine.StepFrames(3);
    ASSERT_TRUE(log->Close(error));
    const auto lines = Lines(dir.Path() / "car.csv");
    // The test fixes the number of frames, not of physics steps, so it only asks for the header
    // and at least one row.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_TRUE(lines[0].ends_with(",progress,progress_distance,wrong_direction"));
    EXPECT_TRUE(lines[1].ends_with(",42.00,0")) << lines[1];
}

// `steer` is what the driver asks for; the wheels turn further (or against it) with the car's
// steering help, and that is what the wheel_angle column shows.
TEST(CarTelemetry, TheWheelAngleIsTheFrontWheelsRealAngle) {
    engine::Engine engine;
    engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
    engine::GameObject& object = engine::GameObject::Create("Car");
    auto& car = object.AddComponent<CarController>();
    // The first two wheels are the front pair, and their mean is (-11 - 13) / 2 = -12. Averaging
    // all four would give 9, so a rear wheel slipping into the sum is noticed.
    const float angles[] = {-11.0f, -13.0f, 30.0f, 30.0f};  // rear wheels never steer; ignored anyway
    for (int i = 0; i < 4; ++i) {
        auto& wheel = engine::GameObject::Create("Wheel" + std::to_string(i));
        wheel.transform().SetParent(&object.transform());
        car.Wheels[i].WheelCollider = &wheel.AddComponent<engine::WheelCollider>();
        car.Wheels[i].WheelCollider->steerAngle = angles[i];
    }
    car.CurrentSteerAngle = -5.0f;
    auto& telemetry = object.AddComponent<CarTelemetry>();
    // Sample is called directly, with no log attached and no engine step, so nothing can overwrite
    // the angles set above.
    const TelemetryLog::Row row = telemetry.Sample();
    EXPECT_FLOAT_EQ(row.steer, -5.0f);
    EXPECT_FLOAT_EQ(row.wheelAngle, -12.0f);
}
