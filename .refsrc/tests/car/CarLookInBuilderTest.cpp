// The car builder dresses every car in the generated look and wires its parts into the car's
// controller: the body for visibility, the rear lights that glow while braking, the wheel views the
// suspension poses, and the wing slot.
#include <gtest/gtest.h>

#include "DrivingFixture.h"
#include "car/visual/CarBodyMeshBuilder.h"
#include "car/visual/CarMaterials.h"
#include "car/visual/CarVisual.h"

using namespace driving;

TEST_F(DrivingFixture, BuiltCarsWearTheGeneratedLookWiredIntoTheController) {
    for (int id : kCarIds) {
        SCOPED_TRACE(id);
        CarController& car = Build(id, -500.0f + 10.0f * static_cast<float>(id));
        const CarVisual* look = car.gameObject().GetComponent<CarVisual>();
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(car.BaseView.get(), look->BaseView.get());
        EXPECT_EQ(car.BaseView->renderMesh()->subMeshCount(), CarBodyMeshBuilder::SlotCount);
        EXPECT_EQ(car.RearLights.get(), look->RearLights.get());
        const Wheel* wheels[4] = {&car.FrontLeftWheel, &car.FrontRightWheel, &car.RearLeftWheel,
                                  &car.RearRightWheel};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(wheels[i]->WheelView.get(), look->WheelViews[static_cast<size_t>(i)].get());
        EXPECT_EQ(car.WingRenderer.get(), look->WingRenderer.get());
        EXPECT_EQ(car.WingFilter.get(), look->WingFilter.get());
        ASSERT_EQ(car.SetColorMeshes.size(), 1u);
        EXPECT_EQ(car.SetColorMeshes[0].get(), look->BaseView.get());
        EXPECT_EQ(car.WheelsMeshes.size(), 4u);
        // The controller brightens its own instance of the rear lights' material.
        ASSERT_NE(car.RearLightsMaterial, nullptr);
        EXPECT_EQ(car.RearLightsMaterial, car.RearLights->material());
    }
}

TEST_F(DrivingFixture, RearLightsGlowWhileBraking) {
    CarController& car = Build(2);
    Settle(0.2f);
    EXPECT_FLOAT_EQ(car.RearLightsMaterial->GetFloat(CarController::MAT_PARAM_GLOW), 1.0f);
    Drive(car, [](CarController&) {
        Inputs in;
        in.vertical = -1.0f;
        return in;
    });
    Run(0.1f);
    EXPECT_FLOAT_EQ(car.RearLightsMaterial->GetFloat(CarController::MAT_PARAM_GLOW), 3.0f);
    // Only this car's lights: the material every car shares keeps its glow.
    EXPECT_FLOAT_EQ(CarMaterials::RearLights()->GetFloat("_Glow"), 1.0f);
}
