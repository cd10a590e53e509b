/*
 * Checks the path from a car's raw figures to the rating shown on screen. A parameter widens its
 * range with the values it is given and maps a raw value linearly onto its rating scale; the range
 * over a list of cars takes both stock and upgraded values. A row then moves its shown value
 * towards that rating a fixed step per frame and passes it to a slider and a text. The first value
 * after opening, and the one after closing, are set without a glide.
 */
#include <gtest/gtest.h>

#include <memory>

#include "car/definition/DataCarPreset.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/carparams/CarParam.h"
#include "ui/carparams/CarParamRatingDisplay.h"
#include "ui/carparams/CarParamSliderDisplay.h"
#include "ui/carparams/CarParamTransform.h"
#include "ui/carparams/CarParamUI.h"
#include "ui/carparams/CarParams.h"
#include "ui/carparams/FloatVariable.h"

using namespace Orrindale::Kestova;

namespace {

// With a range of 20 to 120 and ratings from 1 to 10, a value of 70 is halfway: 1 + 0.5 * 9 = 5.5.
// Nothing is clamped, so 220 gives 1 + 2 * 9 = 19.
TEST(CarParamTest, RatingsAcrossTheRange) {
    CarParam p;  // 1 to 10
    struct Case {
        const char* name;
        float value, rating;
    };
    p.UpdateRange(20.0f);
    p.UpdateRange(120.0f);
    p.UpdateRange(70.0f);  // inside: changes nothing
    EXPECT_EQ(p.Range.Min, 20.0f);
    EXPECT_EQ(p.Range.Max, 120.0f);
    const Case cases[] = {{"lowest", 20.0f, 1.0f},
                          {"highest", 120.0f, 10.0f},
                          {"middle", 70.0f, 5.5f},
                          {"beyond", 220.0f, 19.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(p.CalculateRating(c.value), c.rating) << c.name;
    // An increase is measured against the width alone: 10 / 100 * 9 = 0.9. The sign is dropped, so
    // a change of -10 gives the same size.
    EXPECT_FLOAT_EQ(p.CalculateIncrease(10.0f), 0.9f);
    EXPECT_FLOAT_EQ(p.CalculateIncrease(-10.0f), 0.9f);
}

// Every car alike, or no car seen at all: no width to divide by.
TEST(CarParamTest, ARangeWithoutWidthRatesTheLeast) {
    CarParam unseen;
    // Differs from the usual least rating of 1, so the answer is seen to come from MinRating and
    // not from a constant.
    unseen.MinRating = 2.0f;
    CarParam alike;
    alike.UpdateRange(5.0f);
    alike.UpdateRange(5.0f);
    for (const CarParam* p : {&unseen, &alike}) {
        EXPECT_EQ(p->CalculateRating(5.0f), p->MinRating);
        // A value this far away would show up as a huge or invalid number if the missing width
        // were divided by after all.
        EXPECT_EQ(p->CalculateRating(-1e30f), p->MinRating);
        EXPECT_EQ(p->CalculateIncrease(3.0f), 0.0f);
    }
}

// The scale runs from the weakest car as it comes to the strongest fully upgraded, per parameter.
TEST(CarParamsTest, RangesSpanBaseAndFullyUpgradedValues) {
    engine::Engine engine;
    engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
    const ::CarPreset* pellet = engine::Resources::Load<Data::CarPreset>("cars/pellet");
    const ::CarPreset* talon = engine::Resources::Load<Data::CarPreset>("cars/talon");
    ASSERT_NE(pellet, nullptr);
    ASSERT_NE(talon, nullptr);
    CarParams params;
    // Just these two parameters are assigned; the calculation has to cope with the others being
    // unset.
    CarParam power, durability;
    params.Power = engine::AssetReference<CarParam>(&power);
    params.Durability = engine::AssetReference<CarParam>(&durability);
    params.CalculateRanges({pellet, talon});
    EXPECT_EQ(power.Range.Min, std::min(pellet->GetMinPower(), talon->GetMinPower()));
    EXPECT_EQ(power.Range.Max, std::max(pellet->GetMaxPower(), talon->GetMaxPower()));
    EXPECT_EQ(durability.Range.Max, std::max(pellet->GetMaxDurability(), talon->GetMaxDurability()));
    // Strictly less: the range has a width, so the ratings of these cars can differ.
    EXPECT_LT(power.Range.Min, power.Range.Max);
}

// A row: the rating of a raw value from 0 to 100 on a slider and as text.
class CarParamUITest : public ::testing::Test {
protected:
    void SetUp() override {
        // A range of 0 to 100 makes the rating 1 + raw * 0.09, so raw 0, 50 and 100 become 1, 5.5
        // and 10.
        param.UpdateRange(0.0f);
        param.UpdateRange(100.0f);
        panel = &engine::GameObject::Create("Panel");
        // Inactive until a test opens it, so the displays, the transform and the variable are
        // connected before the first value is shown.
        panel->SetActive(false);
        panel->AddComponent<engine::RectTransform>();
        ui = &panel->AddComponent<CarParamUI>();
        ui->ChangeParamsSpeed = 6.0f;  // 0.1 a frame
        ui->NewTarget = &variable;
        ui->Transform = &panel->AddComponent<CarParamTransform>();
        ui->Transform->Param = &param;

        engine::GameObject& bar = engine::GameObject::Create("Bar");
        bar.transform().SetParent(&panel->transform());
        bar.AddComponent<engine::RectTransform>();
        slider = &bar.AddComponent<engine::Slider>();
        auto& sliderDisplay = bar.AddComponent<CarParamSliderDisplay>();
        sliderDisplay.Slider = slider;
        sliderDisplay.Param = &param;
        engine::GameObject& label = engine::GameObject::Create("Rating");
        label.transform().SetParent(&panel->transform());
        label.AddComponent<engine::RectTransform>();
        auto& rating = label.AddComponent<CarParamRatingDisplay>();
        rating.Rating = &label.AddComponent<engine::Text>();
        text = rating.Rating.get();
        ui->Displays = {&sliderDisplay, &rating};
    }
    // The raw value travels through the shared variable, which must be set before the call. The
    // car argument can be null because the row reads the variable and not the car.
    void Select(float raw) {
        variable.Value = raw;
        ui->OnSelectCar(nullptr, 0, 1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0f / 60.0f);
    }

    engine::Engine engine;
    CarParam param;
    FloatVariable variable;
    engine::GameObject* panel = nullptr;
    CarParamUI* ui = nullptr;
    engine::Slider* slider = nullptr;
    engine::Text* text = nullptr;
};

TEST_F(CarParamUITest, TheFirstValueJumpsAndLaterOnesGlide) {
    variable.Value = 50.0f;
    // Opening shows 5.5 at once instead of gliding up from the least rating.
    panel->SetActive(true);  // the screen opens on a car
    Frames(1);
    EXPECT_FLOAT_EQ(ui->Value, 5.5f);
    EXPECT_FLOAT_EQ(slider->value(), 5.5f);
    EXPECT_EQ(slider->maxValue, 10.0f);
    EXPECT_EQ(text->text, "5.5");
    EXPECT_FALSE(ui->Gliding());

    Select(100.0f);  // 10: 45 steps of 0.1 away
    EXPECT_FLOAT_EQ(ui->Target, 10.0f);
    // The selection itself takes the first step, from 5.5 to 5.6, before a frame has run.
    EXPECT_NEAR(slider->value(), 5.6f, 1e-4f);
    Frames(20);
    // 20 more steps of 0.1 on top of 5.6.
    EXPECT_NEAR(slider->value(), 7.6f, 1e-3f);
    EXPECT_TRUE(ui->Gliding());
    // The glide needs 45 steps, and 1 + 20 + 30 = 51 have been offered, so it must have stopped at
    // the target without passing it.
    Frames(30);
    EXPECT_FALSE(ui->Gliding());
    EXPECT_EQ(ui->Value, 10.0f);  // lands exactly
    EXPECT_EQ(slider->value(), 10.0f);
    // The top rating is written without a decimal, while 5.5 and 1.0 keep theirs.
    EXPECT_EQ(text->text, "10");
}

// Closed mid-glide and opened again on the same car: the target shows, not the half-way value
// the slider had when it went off screen.
TEST_F(CarParamUITest, ClosingMidGlideLandsOnTheTarget) {
    variable.Value = 100.0f;
    panel->SetActive(true);
    Frames(1);
    Select(0.0f);
    Frames(10);
    ASSERT_TRUE(ui->Gliding());
    // One step on selection and ten in frames take it from 10 to about 8.9, well short of the
    // target of 1.
    ASSERT_GT(slider->value(), 8.0f);
    // Closing settles the value and the text within the call, with no further frame.
    panel->SetActive(false);
    EXPECT_FALSE(ui->Gliding());
    EXPECT_EQ(ui->Value, 1.0f);
    EXPECT_EQ(text->text, "1.0");
    Frames(2);
    panel->SetActive(true);
    // Read before a frame has run, so even the first picture after reopening shows the target.
    EXPECT_EQ(slider->value(), 1.0f);
    Frames(2);
    EXPECT_EQ(slider->value(), 1.0f);
    EXPECT_FALSE(ui->Gliding());
}

}  // namespace
