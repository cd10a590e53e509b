/*
 * Runs the car-parameter panel and the car name label against two presets loaded from the assets
 * directory, so expected values come from the presets and not from literals. Tests set the
 * selection's current car by hand, then either wake the component, call the handler or dispatch
 * the channel, and read what was written. Components are wired on inactive objects first, because
 * waking is when they read the selection.
 */
#include <gtest/gtest.h>

#include "car/definition/DataCarPreset.h"
#include "core/events/SelectCarGameEvent.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Text.h"
#include "ui/carparams/CarName.h"
#include "ui/carparams/CarParam.h"
#include "ui/carparams/CarParamUI.h"
#include "ui/carparams/CarParams.h"
#include "ui/carparams/CarParamsHandler.h"
#include "ui/carparams/CarParamsPanel.h"
#include "ui/carparams/FloatVariable.h"
#include "ui/menus/MainMenuCar.h"
#include "ui/menus/SelectCar.h"

using namespace Orrindale::Kestova;

namespace {

class CarSelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
        pellet = engine::Resources::Load<Data::CarPreset>("cars/pellet");
        talon = engine::Resources::Load<Data::CarPreset>("cars/talon");
        ASSERT_NE(pellet, nullptr);
        ASSERT_NE(talon, nullptr);
        // With equal powers, the checks that a value changed from one car to the other would pass
        // even if nothing had been rewritten.
        ASSERT_NE(pellet->GetPower(), talon->GetPower());
        cars.CurrentCar = talon;
        // The menu car only points at the selection here; it never wakes.
        engine::GameObject& stage = engine::GameObject::Create("Stage");
        stage.SetActive(false);
        menuCar = &stage.AddComponent<MainMenuCar>();
        menuCar->Cars = &cars;
    }

    // Members are built in this order, so the engine exists before SetUp creates an object and is
    // destroyed after the members below it.
    engine::Engine engine;
    Data::CarPreset* pellet = nullptr;
    Data::CarPreset* talon = nullptr;
    SelectCar cars;
    MainMenuCar* menuCar = nullptr;
};

TEST_F(CarSelectionTest, TheHandlerWritesTheShownCarOnly) {
    FloatVariable power, durability, coins;
    engine::GameObject& panel = engine::GameObject::Create("Panel");
    // Inactive until every field is set: the handler reads its car and writes its variables as it
    // wakes.
    panel.SetActive(false);
    auto& handler = panel.AddComponent<CarParamsHandler>();
    handler.Car = menuCar;
    handler.Power = &power;
    handler.Durability = &durability;
    handler.CoinsMultiplier = &coins;
    engine::GameObject& rows = engine::GameObject::Create("Rows");
    rows.SetActive(false);
    handler.Rows = &rows;
    // Woken before any car is chosen (the menu scene being built): nothing to show yet.
    cars.CurrentCar = nullptr;
    panel.SetActive(true);
    EXPECT_FALSE(rows.activeSelf());
    panel.SetActive(false);
    // Opened after the car was chosen: the chosen car's values, not the last ones written.
    cars.CurrentCar = talon;
    panel.SetActive(true);
    EXPECT_TRUE(rows.activeSelf());
    EXPECT_EQ(power.Value, talon->GetPower());
    EXPECT_EQ(durability.Value, talon->GetDurability());
    EXPECT_EQ(coins.Value, talon->GetScoreMultiplier());

    cars.CurrentCar = pellet;
    handler.OnSelectCar(pellet, 0, 2);
    EXPECT_EQ(power.Value, pellet->GetPower());
    // The variable already holds the Pellet's power, so a rewrite would not show. This marker
    // makes both a wrong write and a missing one visible.
    power.Value = -1.0f;
    handler.OnCarUpgradeFinished(talon, 1, 2);  // not the car shown
    EXPECT_EQ(power.Value, -1.0f);
    handler.OnCarUpgradeFinished(pellet, 0, 2);
    EXPECT_EQ(power.Value, pellet->GetPower());
}

// The whole panel on the selection channel: each row reads the values the handler has just
// written for the new car, and glides to that car's rating.
TEST_F(CarSelectionTest, ThePanelsRowsFollowTheSelection) {
    Events::SelectCarGameEvent channel;
    cars.OnSelectCar = engine::AssetReference<Events::SelectCarGameEvent>(&channel);
    cars.CurrentCar = pellet;
    engine::GameObject& window = engine::GameObject::Create("CarWindow");
    CarParamsHandler& handler = CarParamsPanel::Build(window, menuCar);
    ASSERT_NE(handler.Config, nullptr);
    // A missing row gives -1, which fails the comparison and keeps the lookup from dereferencing a
    // null transform.
    auto rating = [&](const char* row) {
        engine::Transform* t = handler.gameObject().transform().Find(std::string("Rows/") + row);
        return t != nullptr ? t->gameObject().GetComponent<CarParamUI>()->Value : -1.0f;
    };
    CarParam& power = *handler.Config->Power.get();
    // No step has run yet, so the first values are shown at once; the glide is for later changes.
    EXPECT_FLOAT_EQ(rating("Power"), power.CalculateRating(pellet->GetPower()));

    cars.CurrentCar = talon;
    channel.Dispatch(talon, 1, 2);
    // Five seconds of sixty steps each, long enough for the glide to end: the float comparisons
    // below allow only rounding error.
    for (int i = 0; i < 300; ++i) engine.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(rating("Power"), power.CalculateRating(talon->GetPower()));
    EXPECT_FLOAT_EQ(rating("Durability"),
                    handler.Config->Durability->CalculateRating(talon->GetDurability()));
    // This row shows the multiplier itself, with no rating calculated from it.
    EXPECT_FLOAT_EQ(rating("CoinsMultiplier"), talon->GetScoreMultiplier());
}

TEST_F(CarSelectionTest, TheNameFollowsTheSelectionWhileShown) {
    Events::SelectCarGameEvent channel;
    engine::GameObject& label = engine::GameObject::Create("Name");
    label.SetActive(false);
    auto& name = label.AddComponent<CarName>();
    name.Text = &label.AddComponent<engine::Text>();
    name.Cars = &cars;
    name.OnSelectCar = engine::AssetReference<Events::SelectCarGameEvent>(&channel);
    label.SetActive(true);
    EXPECT_EQ(name.Text->text, talon->CarCaption());  // as authored, not upper-cased
    // The current car stays the Talon here, so the label must take its text from the event's car.
    channel.Dispatch(pellet, 0, 2);
    EXPECT_EQ(name.Text->text, pellet->CarCaption());
    label.SetActive(false);
    // The hidden label misses this dispatch and keeps the Pellet's caption, until waking makes it
    // read the selection again.
    channel.Dispatch(talon, 1, 2);
    EXPECT_EQ(name.Text->text, pellet->CarCaption());
    label.SetActive(true);  // the selection as it stands now
    EXPECT_EQ(name.Text->text, talon->CarCaption());
}

}  // namespace
