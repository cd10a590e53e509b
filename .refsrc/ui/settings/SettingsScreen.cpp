/*
 * Builds the controls of the settings window in code and stores them in a SettingsUI component.
 * Add attaches the component and calls Build, which lays out two rows in an area of fixed size:
 * the quality list and mute toggle above, the three control schemes below. The small helpers make
 * the captions, rows, boxes and scheme buttons, taking colours and most sizes from the shared
 * style.
 */
#include "ui/settings/SettingsScreen.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/base/UIKit.h"
#include "ui/base/UISounds.h"
#include "ui/base/UIStyle.h"
#include "ui/settings/GameSettingsUI.h"

namespace Orrindale::Kestova::UI {

namespace {

using engine::GameObject;
using engine::Vector2;

// An anchor is also the pivot in UIKit::Place, so with kLeft an offset runs from the parent's left
// edge to the child's left edge, and with kRight a zero offset sets the child flush right.
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kLeft{0.0f, 0.5f};
constexpr Vector2 kRight{1.0f, 0.5f};
constexpr float kLabelWidth = 190.0f;
constexpr float kSchemeWidth = 200.0f;
constexpr float kDropDownWidth = 300.0f;
constexpr float kDropDownHeight = 88.0f;
constexpr float kSoundLabelWidth = 200.0f;

// A caption on the left of its controls, its left edge at x.
void Caption(GameObject& row, const std::string& text, float x, float width) {
    const UIStyle& style = UIKit::Style();
    engine::Text& label = UIKit::Label(row, "Caption " + text, text, style.BodySize, kLeft, {x, 0.0f},
                                       {width, style.TouchTarget});
    label.alignment = engine::TextAnchor::MiddleLeft;
    label.color = style.TextDim;
}

GameObject& Row(GameObject& area, const std::string& name, float y) {
    GameObject& row = GameObject::Create(name);
    // Anchored at the top middle of the area, so y is the row's top edge: 0 for the first row,
    // negative for one further down.
    UIKit::Place(row, area, {0.5f, 1.0f}, {0.0f, y}, {SettingsScreen::kSize.x, UIKit::Style().TouchTarget});
    return row;
}

// Gives the dropdown and the mute toggle the same box, in the colour of a secondary button.
engine::Image& Box(GameObject& object, const UIStyle& style) {
    auto& image = object.AddComponent<engine::Image>();
    image.shape = engine::Image::Shape::RoundedBox;
    image.cornerRadius = style.ButtonRadius;
    image.color = style.Button;
    image.outlineWidth = 1.5f;
    image.outlineColor = style.PanelEdge;
    return image;
}

// A secondary button (its left edge at x) whose colours come from its state: lit in the accent
// while it cannot be pressed, which is how the current control scheme shows.
engine::Button& SchemeButton(GameObject& row, const std::string& name, const std::string& caption, float x) {
    const UIStyle& style = UIKit::Style();
    // The height of 0 relies on UIKit::Button making a button at least a touch target high.
    engine::Button& button = UIKit::Button(row, name, caption, false, kLeft, {x, 0.0f}, {kSchemeWidth, 0.0f});
    // White here leaves the visible colour to the state colours set below.
    button.gameObject().GetComponent<engine::Image>()->color = engine::Color::White();
    auto shade = [&](float k) {
        engine::Color c = style.Button * k;
        // Only the brightness is to change, so the alpha is put back after scaling. With the
        // default style, a red of 0.16 becomes 0.208 at 1.3 and 0.128 at 0.8, while alpha stays
        // 0.95.
        c.a = style.Button.a;
        return c;
    };
    button.colors.normal = style.Button;
    button.colors.highlighted = shade(1.3f);
    button.colors.pressed = shade(0.8f);
    button.colors.selected = shade(1.3f);
    button.colors.disabled = style.Accent;
    return button;
}

}  // namespace

void SettingsScreen::Build(SettingsUI& window, GameObject& parent) {
    const UIStyle& style = UIKit::Style();
    GameObject& area = GameObject::Create("Settings");
    UIKit::Place(area, parent, kCentre, {0.0f, 0.0f}, kSize);
    // What two rows leave of the area's height. The second row starts one touch target plus this
    // gap down, so its bottom edge meets the bottom of the area.
    const float rowGap = kSize.y - 2.0f * style.TouchTarget;

    // Graphics and sound share the first row; the schemes have the second.
    GameObject& first = Row(area, "Quality", 0.0f);
    Caption(first, "GRAPHICS", 0.0f, kLabelWidth);
    // Lower than a touch target: its list has a row of this height per level and must fit a
    // landscape phone's height.
    GameObject& box = GameObject::Create("QualityDropDown");
    UIKit::Place(box, first, kLeft, {kLabelWidth, 0.0f}, {kDropDownWidth, kDropDownHeight});
    Box(box, style);
    box.AddComponent<engine::Button>();
    auto& dropdown = box.AddComponent<engine::Dropdown>();
    dropdown.captionText = &UIKit::Label(box, "Label", "", style.BodySize, kCentre, {0.0f, 0.0f},
                                         {kDropDownWidth, kDropDownHeight});
    window.QualityDropDown = &dropdown;

    // Places the caption so that it ends where the toggle, one touch target wide at the right
    // edge, begins.
    const float soundX = kSize.x - style.TouchTarget - kSoundLabelWidth;
    Caption(first, "MUTE SOUND", soundX, kSoundLabelWidth);
    GameObject& toggleObject = GameObject::Create("MuteSoundToogle");
    UIKit::Place(toggleObject, first, kRight, {0.0f, 0.0f}, {style.TouchTarget, style.TouchTarget});
    Box(toggleObject, style);
    GameObject& check = GameObject::Create("Check");
    UIKit::Place(check, toggleObject, kCentre, {0.0f, 0.0f}, {64.0f, 64.0f});
    auto& mark = check.AddComponent<engine::Image>();
    mark.shape = engine::Image::Shape::RoundedBox;
    mark.cornerRadius = style.SmallRadius;
    mark.color = style.Accent;
    // The mark lies over the toggle's box and must not catch presses meant for it.
    mark.raycastTarget = false;
    auto& toggle = toggleObject.AddComponent<engine::Toggle>();
    toggle.graphic = &mark;
    window.MuteSoundToogle = &toggle;

    GameObject& second = Row(area, "Controls", -(style.TouchTarget + rowGap));
    Caption(second, "CONTROLS", 0.0f, kLabelWidth);
    // Three buttons have two gaps between them, which share the width left beside the caption. An
    // area 910 wide would give (910 - 190 - 600) / 2 = 60, and the third button would end exactly
    // at the right edge.
    const float gap = (kSize.x - kLabelWidth - 3.0f * kSchemeWidth) * 0.5f;
    window.ArrowsControlButton = &SchemeButton(second, "ArrowsControlButton", "ARROWS", kLabelWidth);
    window.SteerWheelControlButton =
        &SchemeButton(second, "SteerWheelControlButton", "WHEEL", kLabelWidth + kSchemeWidth + gap);
    // Two buttons and two gaps come before this one, hence the doubled step.
    window.AccelerometrControlButton =
        &SchemeButton(second, "AccelerometrControlButton", "TILT", kLabelWidth + 2.0f * (kSchemeWidth + gap));

    window.ClickClip = UISounds::Click();
}

SettingsUI& SettingsScreen::Add(GameObject& object) {
    // The component must exist before Build runs, since Build writes the controls and the click
    // sound into its fields.
    auto& window = object.AddComponent<SettingsUI>();
    Build(window, object);
    return window;
}

}  // namespace Orrindale::Kestova::UI
