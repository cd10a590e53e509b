/*
 * Builds three sibling panels of touch controls, one per steering scheme, and keeps references to
 * the parts that change at run time. Build creates each panel inactive, fills it, hands its
 * buttons to that panel's scheme component, and switches all three on once the wiring is done. The
 * button faces are gathered in Looks, with the wheel and its graphic stored beside them.
 * LateUpdate then reads the pressed states and the wheel's angle and writes only colours and a
 * rotation, so it has no part in the steering itself.
 */
#include "race/hud/MobileControls.h"

#include <string>

#include "car/input/AccelerometerControlUI.h"
#include "car/input/ArrowsControlUI.h"
#include "car/input/CustomButton.h"
#include "car/input/SteerWheelControlUI.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "race/hud/HudStyle.h"
#include "race/hud/HudWidgets.h"

using engine::GameObject;
using engine::Image;
using engine::Vector2;

namespace {

constexpr Vector2 kBottomLeft{0.0f, 0.0f};
constexpr Vector2 kBottomRight{1.0f, 0.0f};
constexpr float kM = HudStyle::kMargin;
constexpr float kGap = 20.0f;
constexpr float kPedal = 150.0f;
constexpr float kArrow = 150.0f;
constexpr float kWheel = 300.0f;

// Filled by position in the initialisers below. All three members are Vector2, so reordering them
// would still compile but would swap offsets and sizes.
struct Layout {
    Vector2 anchor, position, size;
};
// Pedals at the bottom-right: gas outermost and tallest, brake beside it, handbrake over the brake.
const Layout kGas{kBottomRight, {-kM, kM}, {kPedal, 240.0f}};
// One pedal width and one gap further left than the gas: 150 + 20 = 170 units beyond the margin.
const Layout kBrake{kBottomRight, {-kM - kPedal - kGap, kM}, {kPedal, kPedal}};
// Shares the brake's x and sits higher by the brake's height plus the gap, again 150 + 20 = 170,
// so resizing kPedal moves it along with the brake.
const Layout kHandbrake{kBottomRight, {-kM - kPedal - kGap, kM + kPedal + kGap}, {kPedal, 130.0f}};

// Creates one button with its face and returns both: the caller hands the button to a scheme
// component and puts the pair into Looks. The face takes the button's full size, so the area that
// lights up matches the rectangle given in the layout.
MobileControls::ButtonLook MakeButton(GameObject& panel, const std::string& name, const Layout& at,
                                      Image::Shape icon, const std::string& caption) {
    GameObject& object = GameObject::Create(name);
    HudWidgets::Place(object, panel, at.anchor, at.position, at.size);
    auto& button = object.AddComponent<CustomButton>();
    Image& face = HudWidgets::Panel(object, "Face", {0.5f, 0.5f}, {0.0f, 0.0f}, at.size);
    face.outlineColor = {1.0f, 1.0f, 1.0f, 0.35f};
    // Box doubles as the sign for "no icon". The handbrake passes it and shows its caption alone,
    // so a real box icon cannot be asked for here.
    const bool hasIcon = icon != Image::Shape::Box;
    const bool hasCaption = !caption.empty();
    if (hasIcon) {
        // With both present the icon moves up 18 and the caption down 34, as on the gas and the
        // brake; either one alone stays in the centre at 0.
        const float y = hasCaption ? 18.0f : 0.0f;
        HudWidgets::Shape(object, "Icon", {0.5f, 0.5f}, {0.0f, y}, {56.0f, 56.0f}, icon, HudStyle::kText);
    }
    if (hasCaption) {
        const float y = hasIcon ? -34.0f : 0.0f;
        HudWidgets::Label(object, "Caption", caption, {0.5f, 0.5f}, {0.0f, y}, {at.size.x, 30.0f},
                          HudStyle::kTextSmall);
    }
    return {&button, &face};
}

// The zero size is only a start: the panel is stretched over the canvas root, so that the corner
// anchors of its buttons refer to the canvas's corners.
GameObject& SchemePanel(GameObject& root, const char* name) {
    GameObject& panel = GameObject::Create(name);
    HudWidgets::Place(panel, root, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}).StretchToParent();
    panel.SetActive(false);  // wired before it wakes, so its first look at the option finds it complete
    return panel;
}

struct Pedals {
    MobileControls::ButtonLook gas, brake, handbrake;
};

// Called once per scheme, because the buttons are children of their panel and come and go with it.
// The shared layouts keep the pedals in the same place whichever scheme is chosen. The order must
// match the members of Pedals, which all have one type.
Pedals MakePedals(GameObject& panel) {
    return {MakeButton(panel, "Gas", kGas, Image::Shape::ArrowUp, "GAS"),
            MakeButton(panel, "Brake", kBrake, Image::Shape::ArrowDown, "BRAKE"),
            MakeButton(panel, "Handbrake", kHandbrake, Image::Shape::Box, "HANDBRAKE")};
}

// Three entries per scheme and the two arrows bring Looks to 3 * 3 + 2 = 11. The wheel has no
// entry: it turns instead of lighting up.
void Keep(MobileControls& controls, const Pedals& pedals) {
    controls.Looks.push_back(pedals.gas);
    controls.Looks.push_back(pedals.brake);
    controls.Looks.push_back(pedals.handbrake);
}

// The wheel: a rim with an accent mark at the top and a hub, turned as one by its rect transform;
// the button under it keeps still, so its touch area stays where the thumb expects it.
engine::RectTransform& BuildWheelGraphic(GameObject& button) {
    GameObject& graphic = HudWidgets::Empty(button, "Graphic", {0.5f, 0.5f}, {0.0f, 0.0f}, {kWheel, kWheel});
    HudWidgets::Shape(graphic, "Disc", {0.5f, 0.5f}, {0.0f, 0.0f}, {kWheel, kWheel}, Image::Shape::Circle,
                      {0.04f, 0.05f, 0.07f, 0.35f});
    Image& rim = HudWidgets::Shape(graphic, "Rim", {0.5f, 0.5f}, {0.0f, 0.0f}, {kWheel, kWheel},
                                   Image::Shape::Ring, {0.10f, 0.11f, 0.13f, 0.85f});
    rim.ringThickness = 0.16f;
    rim.outlineWidth = 1.5f;
    rim.outlineColor = {1.0f, 1.0f, 1.0f, 0.45f};
    // The spokes and the hub have fixed sizes, unlike the disc, rim and mark, so a change of
    // kWheel needs these numbers adjusted by hand.
    HudWidgets::Shape(graphic, "Spoke", {0.5f, 0.5f}, {0.0f, -60.0f}, {22.0f, 110.0f}, Image::Shape::Box,
                      {0.10f, 0.11f, 0.13f, 0.85f});
    HudWidgets::Shape(graphic, "Spoke Left", {0.5f, 0.5f}, {-70.0f, 0.0f}, {130.0f, 22.0f}, Image::Shape::Box,
                      {0.10f, 0.11f, 0.13f, 0.85f});
    HudWidgets::Shape(graphic, "Spoke Right", {0.5f, 0.5f}, {70.0f, 0.0f}, {130.0f, 22.0f}, Image::Shape::Box,
                      {0.10f, 0.11f, 0.13f, 0.85f});
    Image& hub = HudWidgets::Shape(graphic, "Hub", {0.5f, 0.5f}, {0.0f, 0.0f}, {70.0f, 70.0f},
                                   Image::Shape::Circle, {0.16f, 0.17f, 0.20f, 0.95f});
    hub.outlineWidth = 1.5f;
    hub.outlineColor = {1.0f, 1.0f, 1.0f, 0.45f};
    // Half of 300 less 22 puts the mark 128 above the centre, within the wheel's radius of 150.
    Image& mark = HudWidgets::Shape(graphic, "Mark", {0.5f, 0.5f}, {0.0f, kWheel * 0.5f - 22.0f},
                                    {18.0f, 40.0f}, Image::Shape::RoundedBox, HudStyle::kAccent);
    mark.cornerRadius = 6.0f;
    // Dereferenced unchecked, so the object from Empty must carry a RectTransform.
    return *graphic.GetComponent<engine::RectTransform>();
}

}  // namespace

MobileControls& MobileControls::Build() {
    GameObject& root = HudWidgets::Canvas(kObjectName, kSortOrder);
    auto& controls = root.AddComponent<MobileControls>();

    GameObject& arrowsPanel = SchemePanel(root, "Arrows");
    auto& arrows = arrowsPanel.AddComponent<ArrowsControlUI>();
    arrows.ShowControlType = ControlType::Arrows;
    const ButtonLook left = MakeButton(arrowsPanel, "Left", {kBottomLeft, {kM, kM}, {kArrow, kArrow}},
                                       Image::Shape::ArrowLeft, "");
    const ButtonLook right =
        MakeButton(arrowsPanel, "Right", {kBottomLeft, {kM + kArrow + kGap, kM}, {kArrow, kArrow}},
                   Image::Shape::ArrowRight, "");
    const Pedals arrowPedals = MakePedals(arrowsPanel);
    arrows.TurnLeftButton = left.button;
    arrows.TurnRigthButton = right.button;
    arrows.AccelerationButton = arrowPedals.gas.button;
    arrows.DecelerationButton = arrowPedals.brake.button;
    arrows.HandbrakeButton = arrowPedals.handbrake.button;
    // The order of entries is free, since LateUpdate handles each one by itself.
    controls.Looks.push_back(left);
    controls.Looks.push_back(right);
    Keep(controls, arrowPedals);

    GameObject& wheelPanel = SchemePanel(root, "Steering wheel");
    auto& wheel = wheelPanel.AddComponent<SteerWheelControlUI>();
    wheel.ShowControlType = ControlType::SteerWheel;
    GameObject& wheelButton = GameObject::Create("Wheel");
    HudWidgets::Place(wheelButton, wheelPanel, kBottomLeft, {kM, kM}, {kWheel, kWheel});
    wheel.SteerWheelButton = &wheelButton.AddComponent<CustomButton>();
    // Kept on this component, not on the scheme's: LateUpdate is what copies the angle to the
    // graphic.
    controls.WheelGraphic = &BuildWheelGraphic(wheelButton);
    controls.Wheel = &wheel;
    const Pedals wheelPedals = MakePedals(wheelPanel);
    wheel.AccelerationButton = wheelPedals.gas.button;
    wheel.DecelerationButton = wheelPedals.brake.button;
    wheel.HandbrakeButton = wheelPedals.handbrake.button;
    Keep(controls, wheelPedals);

    GameObject& tiltPanel = SchemePanel(root, "Tilt");
    auto& tilt = tiltPanel.AddComponent<AccelerometerControlUI>();
    tilt.ShowControlType = ControlType::Accelerometr;
    const Pedals tiltPedals = MakePedals(tiltPanel);
    tilt.AccelerationButton = tiltPedals.gas.button;
    tilt.DecelerationButton = tiltPedals.brake.button;
    tilt.HandbrakeButton = tiltPedals.handbrake.button;
    Keep(controls, tiltPedals);
    // Takes the corner that the arrows or the wheel fill in the other schemes, as tilt has no
    // steering widget to put there.
    Image& notice = HudWidgets::Panel(tiltPanel, "No tilt sensor", kBottomLeft, {kM, kM}, {420.0f, 130.0f});
    HudWidgets::Label(notice.gameObject(), "Title", "NO TILT SENSOR", {0.5f, 1.0f}, {0.0f, -18.0f},
                      {400.0f, 40.0f}, HudStyle::kTextMedium);
    engine::Text& hint =
        HudWidgets::Label(notice.gameObject(), "Hint", "Pick arrows or the wheel in the settings",
                          {0.5f, 0.0f}, {0.0f, 18.0f}, {390.0f, 56.0f}, HudStyle::kTextSmall);
    // Lets the sentence break into lines inside its 390 wide box.
    hint.wrap = true;
    hint.color = HudStyle::kLabel;
    // The title and the hint are children of the notice, so this one reference covers the whole
    // message.
    tilt.AccelerometerNotSupportObject = &notice.gameObject();

    // All three are switched on, not just the chosen one: Build does not look at the player's
    // option, and ShowControlType tells each scheme which choice it belongs to.
    arrowsPanel.SetActive(true);
    wheelPanel.SetActive(true);
    tiltPanel.SetActive(true);
    return controls;
}

// Colours are written on each call and no previous state is kept, so a released button falls back
// to the panel colour by itself.
void MobileControls::LateUpdate() {
    for (const ButtonLook& look : Looks) {
        // An entry that has lost its button or face is skipped without stopping the others.
        if (!look.button || !look.face) continue;
        const bool held = look.button->ButtonIsPressed();
        look.face->color =
            held ? engine::Color{HudStyle::kAccent.r, HudStyle::kAccent.g, HudStyle::kAccent.b, 0.85f}
                 : HudStyle::kPanel;
    }
    // The angle is assigned, not added, so the graphic cannot drift away from the wheel.
    if (Wheel && WheelGraphic) WheelGraphic->rotation = Wheel->CurrentSteerAngle;
}
