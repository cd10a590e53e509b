// The showroom scenes load headless with every car the game ships, and the single-car showroom
// walks through the car's wings as its views change.
#include <gtest/gtest.h>

#include "car/visual/CarVisual.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "scenes/SceneRegistry.h"
#include "scenes/ShowroomCamera.h"

namespace {

TEST(ShowroomScene, ShowsEveryShippedCarWithoutErrors) {
    engine::Engine engine;
    kestova::scenes::RegisterAll(engine);
    // Capturing starts after the scenes are registered, so the entries checked come from loading
    // the showroom and its first frame.
    engine::LogCapture log;
    engine.LoadScene("Showroom");
    engine.Step();
    for (const auto& e : log.Entries()) EXPECT_NE(e.type, engine::LogType::Error) << e.message;
    const auto cars = engine.FindObjectsOfType<CarVisual>();
    ASSERT_EQ(cars.size(), 8u);
    int withWing = 0;
    for (const CarVisual* car : cars) {
        ASSERT_TRUE(car->BaseView);
        EXPECT_GT(car->BaseView->renderMesh()->triangleCount(), 500);
        // A negative WingIndex means no wing is fitted; index 0 is already the first wing, hence
        // the comparison with 0.
        withWing += car->WingIndex() >= 0 ? 1 : 0;
    }
    EXPECT_EQ(withWing, 4);
    for (const char* name : {"Showroom:argent", "Showroom:kite", "Showroom:marten", "Showroom:pellet",
                             "Showroom:rook", "Showroom:sable", "Showroom:talon", "Showroom:vireo"})
        EXPECT_TRUE(engine.HasScene(name)) << name;
}

// Each view lasts 2 s and the first four show no choice of wing, so view 4 + n belongs to wing n.
// At 2.5 s the view is 1; with six views, 12.1 s would be view 0 again.
TEST(ShowroomScene, SingleCarCyclesViewsThenWings) {
    engine::Engine engine;
    kestova::scenes::RegisterAll(engine);
    engine.LoadScene("Showroom:rook");
    auto* camera = engine.FindObjectOfType<kestova::scenes::ShowroomCamera>();
    auto* car = engine.FindObjectOfType<CarVisual>();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(car, nullptr);
    ASSERT_EQ(camera->Views.size(), 4u + car->Wings().size());
    EXPECT_EQ(camera->ViewAt(0.5f), 0);
    EXPECT_EQ(camera->ViewAt(2.5f), 1);
    EXPECT_EQ(camera->ViewAt(2.0f * static_cast<float>(camera->Views.size()) + 0.1f), 0) << "wraps round";

    // Steps whole frames, so the clock can end slightly past the time asked for. The times used
    // lie well inside a 2 s view, where that makes no difference.
    auto runUntil = [&](float seconds) {
        while (engine.clock.time < seconds) engine.Step();
    };
    runUntil(1.0f);
    EXPECT_EQ(car->WingIndex(), -1);
    runUntil(8.5f);  // view 4: the first wing
    EXPECT_EQ(car->WingIndex(), 0);
    // 10.5 s falls in view 5, the second wing. This needs a car with at least two wings: with one
    // there would be five views and the time would wrap to view 0.
    runUntil(10.5f);
    EXPECT_EQ(car->WingIndex(), 1);
}

}  // namespace
