/*
 * Builds the car screen's parameter panel in code: a handler on the panel, five rated rows with a
 * bar and a number, and a coins row with a number only. The handler writes raw values into shared
 * variables, and each row reads its own variable and passes the result to its displays. Selection
 * and upgrade events reach both through listeners, and the order of creation and waking makes the
 * handler write before the rows read. The whole tree is put together switched off and woken by the
 * last step.
 */
#include "ui/carparams/CarParamsPanel.h"

#include <string>

#include "core/events/SelectCarGameEvent.h"
#include "core/listeners/SelectCarListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/base/UIKit.h"
#include "ui/base/UIStyle.h"
#include "ui/carparams/CarParam.h"
#include "ui/carparams/CarParamMultiplierDisplay.h"
#include "ui/carparams/CarParamRatingDisplay.h"
#include "ui/carparams/CarParamSliderDisplay.h"
#include "ui/carparams/CarParamTransform.h"
#include "ui/carparams/CarParamUI.h"
#include "ui/carparams/CarParams.h"
#include "ui/carparams/CarParamsHandler.h"
#include "ui/carparams/FloatVariable.h"
#include "ui/menus/MainMenuCar.h"
#include "ui/menus/SelectCar.h"

namespace Orrindale::Kestova {

namespace {

using engine::GameObject;
using engine::Vector2;
using Listener = EventListeners::SelectCarListener;

constexpr Vector2 kLeft{0.0f, 0.5f};
constexpr Vector2 kRight{1.0f, 0.5f};
// Six rows and five gaps take 6 × 38 + 5 × 6.8 = 262 units, so a change here or to the gap has to
// be matched by the panel's size.
constexpr float kRowHeight = 38.0f;
constexpr float kRowGap = 6.8f;  // six rows fill the area
constexpr float kNameWidth = 134.0f;
constexpr float kBarWidth = 146.0f;
// A change from rating 2 to 6 takes half a second.
constexpr float kChangeParamsSpeed = 8.0f;  // rating units a second

// What the panel hears: the selection and the finished upgrades, each through a listener on
// `object`. Made before the component they call, so that they subscribe first: the handler wakes
// the rows, whose listeners must come after the handler's.
struct Ears {
    Listener* selection = nullptr;
    Listener* upgrades = nullptr;
};

// A missing channel leaves its pointer null, and Wire then attaches nothing for it.
Ears Listen(GameObject& object, Events::SelectCarGameEvent* selection, Events::SelectCarGameEvent* upgrades) {
    Ears ears;
    if (selection != nullptr) ears.selection = &object.AddComponent<Listener>(selection);
    if (upgrades != nullptr) ears.upgrades = &object.AddComponent<Listener>(upgrades);
    return ears;
}

// Connects both channels to a target that has OnSelectCar and OnCarUpgradeFinished, as the handler
// and the rows do. The callbacks hold a Ref and test it on each call instead of keeping a bare
// reference to the component.
template <class T>
void Wire(const Ears& ears, T& target) {
    engine::Ref<T> ref(&target);
    if (ears.selection != nullptr)
        ears.selection->AddCallback(&target, "OnSelectCar", [ref](::CarPreset* car, int index, int count) {
            if (ref) ref->OnSelectCar(car, index, count);
        });
    if (ears.upgrades != nullptr)
        ears.upgrades->AddCallback(&target, "OnCarUpgradeFinished",
                                   [ref](::CarPreset* car, int index, int count) {
                                       if (ref) ref->OnCarUpgradeFinished(car, index, count);
                                   });
}

GameObject& Row(GameObject& rows, const std::string& name, const std::string& caption, int index) {
    const UIStyle& style = UIKit::Style();
    GameObject& row = GameObject::Create(name);
    // Rows hang down from the top edge: index 0 sits at 0, index 1 at -44.8 and the coins row,
    // index 5, at -224.
    const float y = -static_cast<float>(index) * (kRowHeight + kRowGap);
    UIKit::Place(row, rows, {0.5f, 1.0f}, {0.0f, y}, {CarParamsPanel::kSize.x, kRowHeight});
    engine::Text& label =
        UIKit::Label(row, "Name", caption, style.CaptionSize, kLeft, {0.0f, 0.0f}, {kNameWidth, kRowHeight});
    label.alignment = engine::TextAnchor::MiddleLeft;
    label.color = style.TextDim;
    return row;
}

// The text starts empty and stays so until the row's display writes its first value.
engine::Text& Number(GameObject& row) {
    const UIStyle& style = UIKit::Style();
    engine::Text& text =
        UIKit::Label(row, "Value", "", style.BodySize, kRight, {0.0f, 0.0f}, {80.0f, kRowHeight});
    text.alignment = engine::TextAnchor::MiddleRight;
    return text;
}

// A thin bar whose fill follows the slider's value.
engine::Slider& Bar(GameObject& row) {
    const UIStyle& style = UIKit::Style();
    GameObject& bar = GameObject::Create("Bar");
    UIKit::Place(bar, row, kLeft, {kNameWidth, 0.0f}, {kBarWidth, 12.0f});
    auto& track = bar.AddComponent<engine::Image>();
    track.shape = engine::Image::Shape::RoundedBox;
    track.cornerRadius = 6.0f;
    track.color = style.Button;
    track.raycastTarget = false;
    GameObject& fill = GameObject::Create("Fill");
    engine::RectTransform& fillRect = UIKit::Place(fill, bar, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    // Pinned to the bar's left edge at full height with no width, so the fill can only grow to the
    // right.
    fillRect.anchorMin = {0.0f, 0.0f};
    fillRect.anchorMax = {0.0f, 1.0f};
    fillRect.pivot = {0.0f, 0.5f};
    auto& fillImage = fill.AddComponent<engine::Image>();
    fillImage.shape = engine::Image::Shape::RoundedBox;
    fillImage.cornerRadius = 6.0f;
    fillImage.color = style.Accent;
    fillImage.raycastTarget = false;
    auto& slider = bar.AddComponent<engine::Slider>();
    slider.fillRect = &fillRect;
    // The bar only reports a rating, so the player must not be able to drag it; the images ignore
    // raycasts for the same reason.
    slider.interactable = false;
    return slider;
}

FloatVariable* Variable(const char* name) {
    return engine::Resources::Load<FloatVariable>(std::string("UI/CarParams/") + name);
}

}  // namespace

CarParamsHandler& CarParamsPanel::Build(GameObject& parent, MainMenuCar* car) {
    GameObject& panel = GameObject::Create("CarParams");
    // Built switched off, so that nothing wakes before it is all there.
    panel.SetActive(false);
    UIKit::Place(panel, parent, {0.5f, 0.0f}, {0.0f, kInset}, kSize);
    // The rows wake once the handler has a car for them (see CarParamsHandler::Rows).
    GameObject& rows = GameObject::Create("Rows");
    rows.SetActive(false);
    UIKit::Stretch(rows, panel);

    // The global selector only stands in as the source of the selection channel. The handler still
    // asks the given menu car for the current car, so without one it writes nothing until a
    // selection arrives.
    SelectCar* cars = car != nullptr && car->Cars != nullptr ? car->Cars : SelectCar::Instance();
    Events::SelectCarGameEvent* selection = cars != nullptr ? cars->OnSelectCar.get() : nullptr;
    auto* upgrades = engine::Resources::Load<Events::SelectCarGameEvent>(kUpgradeFinishedPath);
    CarParams* config = engine::Resources::Load<CarParams>(CarParams::kPath);

    // The channels may be null here, in which case the panel still shows what the handler writes
    // on enable.
    const Ears handlerEars = Listen(panel, selection, upgrades);
    auto& handler = panel.AddComponent<CarParamsHandler>();
    handler.Config = config;
    handler.Car = car;
    handler.Power = Variable("PowerValue");
    handler.TopSpeed = Variable("TopSpeedValue");
    handler.Control = Variable("ControlValue");
    handler.Braking = Variable("BrakingValue");
    handler.Durability = Variable("DurabilityValue");
    handler.CoinsMultiplier = Variable("CoinsMultiplierValue");
    handler.Rows = &rows;
    Wire(handlerEars, handler);

    struct Rated {
        const char* name;
        CarParam* param;
        FloatVariable* value;
    };
    // Each row gets the same variable pointer the handler writes to, so the two cannot end up on
    // different variables. Without a config the parameters are null and the rows show raw values.
    const Rated rated[] = {{"Power", config ? config->Power.get() : nullptr, handler.Power},
                           {"TopSpeed", config ? config->TopSpeed.get() : nullptr, handler.TopSpeed},
                           {"Control", config ? config->Control.get() : nullptr, handler.Control},
                           {"Braking", config ? config->Braking.get() : nullptr, handler.Braking},
                           {"Durability", config ? config->Durability.get() : nullptr, handler.Durability}};
    int index = 0;
    for (const Rated& r : rated) {
        // The caption is the parameter's authored PartName, or the plain row name when there is no
        // parameter. The index runs from 0 to 4 here and is left at 5 for the coins row.
        GameObject& row = Row(rows, r.name, r.param != nullptr ? r.param->PartName : r.name, index++);
        auto& ui = row.AddComponent<CarParamUI>();
        ui.ChangeParamsSpeed = kChangeParamsSpeed;
        ui.NewTarget = r.value;
        auto& transform = row.AddComponent<CarParamTransform>();
        transform.Param = r.param;
        // Set so that the row rates the raw value before gliding; both displays then receive
        // ratings and not raw numbers.
        ui.Transform = &transform;
        engine::Slider& slider = Bar(row);
        // Sits on the bar's own object, next to the slider it drives, while the rating display
        // sits on the row.
        auto& sliderDisplay = slider.gameObject().AddComponent<CarParamSliderDisplay>();
        sliderDisplay.Slider = &slider;
        sliderDisplay.Param = r.param;
        auto& rating = row.AddComponent<CarParamRatingDisplay>();
        rating.Rating = &Number(row);
        ui.Displays = {&sliderDisplay, &rating};
        // These listeners lie under the switched-off Rows object, so they wake after the handler's
        // and find the variables already written.
        Wire(Listen(row, selection, upgrades), ui);
    }

    GameObject& coins = Row(rows, "CoinsMultiplier", "COINS", index);
    // This row has no Transform, so the multiplier is shown as it is and the glide speed counts in
    // multiplier units per second.
    auto& ui = coins.AddComponent<CarParamUI>();
    ui.ChangeParamsSpeed = kChangeParamsSpeed;
    ui.NewTarget = handler.CoinsMultiplier;
    auto& multiplier = coins.AddComponent<CarParamMultiplierDisplay>();
    multiplier.Multiplier = &Number(coins);
    ui.Displays = {&multiplier};
    Wire(Listen(coins, selection, upgrades), ui);

    // Wakes the handler: Awake calculates the ranges, then OnEnable writes the current car, if
    // there is one, and switches the rows on. With no car yet, the rows stay off until a selection
    // arrives.
    panel.SetActive(true);
    return handler;
}

}  // namespace Orrindale::Kestova
