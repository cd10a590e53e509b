/*
 * Builds the race screen in code: helpers create widgets, store the ones that change in Parts, and
 * components such as the drift display and the pause menu are then handed those entries. Build
 * calls the helpers in a fixed order because later ones read what earlier ones stored;
 * DriftDisplay needs the score, drift, warning and results entries, and PauseMenu needs the mobile
 * controls. Build also links the widgets to the race controllers it finds in the scene, keeping a
 * countdown or health bar they already have. Positions are offsets from an anchor, so a negative y
 * leads downwards.
 */
#include "race/hud/RaceHud.h"

#include "core/events/VoidGameEvent.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "race/controller/GameController.h"
#include "race/hud/CarStateUI.h"
#include "race/hud/CloseOvertakes.h"
#include "race/hud/ColoredNumber.h"
#include "race/hud/CountdownUI.h"
#include "race/hud/DriftEndGameStatisticsUI.h"
#include "race/hud/DriftRatingPlayerUI.h"
#include "race/hud/DriverOverlay.h"
#include "race/hud/GameDriftPanelUI.h"
#include "race/hud/GameInGameMenu.h"
#include "race/hud/HealthBar.h"
#include "race/hud/HudStyle.h"
#include "race/hud/HudWidgets.h"
#include "race/hud/MobileControls.h"
#include "race/hud/PortraitLayout.h"
#include "race/hud/RevivePopup.h"
#include "race/hud/RevivePopupLook.h"
#include "ui/base/WindowWithShowHideAnimators.h"
#include "ui/base/WindowsController.h"
#include "ui/settings/GameSettingsUI.h"
#include "ui/settings/SettingsScreen.h"

using engine::GameObject;
using engine::Image;
using engine::TextAnchor;
using engine::Vector2;
using S = HudStyle;

namespace {

constexpr Vector2 kTopLeft{0.0f, 1.0f};
constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kTopRight{1.0f, 1.0f};
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kBottomLeft{0.0f, 0.0f};

constexpr float kScoreWidth = 340.0f;
constexpr float kDialSize = 220.0f;
constexpr float kPauseReserve = S::kTouchTarget + S::kMargin;  // the pause button's corner

// Label gives its text the main text colour, so a caption is recoloured after it is made.
engine::Text& Caption(GameObject& parent, const char* name, const char* text, Vector2 anchor, Vector2 at,
                      Vector2 size, TextAnchor align = TextAnchor::MiddleLeft) {
    engine::Text& t = HudWidgets::Label(parent, name, text, anchor, at, size, S::kTextSmall, align);
    t.color = S::kLabel;
    return t;
}

// Total and best score, race progress and time, and the car's health under them.
// In a portrait window what stands in the upper middle goes below the score panel and the dial.
constexpr Vector2 kBelowTheTopRow{0.0f, -240.0f};

// The texts start with placeholder values and are kept in parts for DriftDisplay, which hands them
// to the component that drives them. Rows are measured from the panel's top: the progress row
// starts at 140 and is 32 high, so it ends at 172, exactly where the health bar begins (204 - 18 -
// 14).
void ScorePanel(GameObject& parent, RaceHud::Parts& parts) {
    Image& panel =
        HudWidgets::Panel(parent, "Score Panel", kTopLeft, {S::kMargin, -S::kMargin}, {kScoreWidth, 204.0f});
    GameObject& p = panel.gameObject();
    parts.ScorePanel = &p;
    Caption(p, "Score Caption", "SCORE", kTopLeft, {20.0f, -12.0f}, {200.0f, 28.0f});
    parts.TotalScoreText =
        &HudWidgets::Label(p, "Total Score", "0", kTopLeft, {20.0f, -38.0f}, {kScoreWidth - 40.0f, 58.0f},
                           S::kNumberMedium, TextAnchor::MiddleLeft);
    Caption(p, "Best Caption", "BEST", kTopLeft, {20.0f, -102.0f}, {70.0f, 32.0f});
    parts.BestScoreText = &HudWidgets::Label(p, "Best Score", "0", kTopLeft, {92.0f, -102.0f},
                                             {228.0f, 32.0f}, S::kTextMedium, TextAnchor::MiddleLeft);
    parts.LapText = &HudWidgets::Label(p, "Progress", "0 %", kTopLeft, {20.0f, -140.0f}, {120.0f, 32.0f},
                                       S::kTextMedium, TextAnchor::MiddleLeft);
    parts.TotalRaceTimeText = &HudWidgets::Label(p, "Race Time", "00:00.000", kTopRight, {-20.0f, -140.0f},
                                                 {180.0f, 32.0f}, S::kTextMedium, TextAnchor::MiddleRight);

    // The health bar: the pending damage behind the current health, both filling from the left.
    GameObject& health =
        HudWidgets::Empty(p, "Health Bar", kBottomLeft, {20.0f, 18.0f}, {kScoreWidth - 40.0f, 14.0f});
    Image& track = HudWidgets::Shape(health, "Track", kCentre, {0.0f, 0.0f}, {kScoreWidth - 40.0f, 14.0f},
                                     Image::Shape::RoundedBox, S::kTrack);
    track.cornerRadius = 7.0f;
    // Both fills get the track's size, position and corner radius, so the three cover one another
    // exactly and a shortened fill uncovers what lies behind it.
    auto fill = [&](const char* name, const engine::Color& color) -> Image& {
        Image& i = HudWidgets::Shape(health, name, kCentre, {0.0f, 0.0f}, {kScoreWidth - 40.0f, 14.0f},
                                     Image::Shape::RoundedBox, color);
        i.cornerRadius = 7.0f;
        i.fillMethod = Image::FillMethod::Horizontal;
        return i;
    };
    auto& bar = health.AddComponent<HealthBar>();
    bar.HealthColor = S::kHealth;
    bar.DamageColor = S::kDanger;
    // Both layers start in the health colour; the danger colour is only passed on as DamageColor.
    // The pending layer is created first because it belongs behind the current health.
    bar.PendingDamage = &fill("Pending Damage", S::kHealth);
    bar.CurrentHealth = &fill("Current Health", S::kHealth);
    parts.HealthBar = &bar;
}

// The drift in progress: its points and multiplier, the drift bars over them growing out from the
// middle, the multiplier bars either side of the multiplier, the close-overtake notice below.
void DriftCentre(GameObject& parent, RaceHud::Parts& parts) {
    GameObject& c = HudWidgets::Empty(parent, "Drift", kTop, {0.0f, -S::kMargin}, {480.0f, 200.0f});
    // With the anchor at the top centre, x is the middle of the bar. The left one spans -216 to -6
    // and the right one 6 to 216, which leaves a gap of 12 between them. The last argument makes
    // the left bar fill from its right end, so the pair grows outwards symmetrically.
    parts.DriftTimeImageLeft =
        &HudWidgets::Bar(c, "Drift Bar Left", kTop, {-111.0f, -4.0f}, {210.0f, 10.0f}, S::kText, true);
    parts.DriftTimeImageRight =
        &HudWidgets::Bar(c, "Drift Bar Right", kTop, {111.0f, -4.0f}, {210.0f, 10.0f}, S::kText, false);
    parts.CurrentScoreText =
        &HudWidgets::Label(c, "Current Score", "", kTop, {0.0f, -18.0f}, {480.0f, 76.0f}, S::kNumberLarge);
    parts.MultiplierScoreText =
        &HudWidgets::Label(c, "Multiplier", "", kTop, {0.0f, -96.0f}, {120.0f, 54.0f}, S::kNumberMedium);
    // These bars flank the multiplier text, which spans -60 to 60: the left bar ends at -65 and
    // the right one starts at 65. Their middle is at 118 + 5 = 123 below the top, level with the
    // middle of the text at 96 + 27.
    parts.MultiplierTimeImageLeft = &HudWidgets::Bar(c, "Multiplier Bar Left", kTop, {-150.0f, -118.0f},
                                                     {170.0f, 10.0f}, S::kAccent, true);
    parts.MultiplierTimeImageRight = &HudWidgets::Bar(c, "Multiplier Bar Right", kTop, {150.0f, -118.0f},
                                                      {170.0f, 10.0f}, S::kAccent, false);
    // No drift is in progress when the screen is built, so both texts start inactive.
    parts.CurrentScoreText->gameObject().SetActive(false);
    parts.MultiplierScoreText->gameObject().SetActive(false);

    Image& notice = HudWidgets::Panel(c, "Close Overtake", kTop, {0.0f, -160.0f}, {400.0f, 56.0f});
    notice.outlineColor = S::kAccent;
    notice.outlineWidth = 2.0f;
    HudWidgets::Label(notice.gameObject(), "Caption", "CLOSE OVERTAKE", kCentre, {0.0f, 0.0f},
                      {380.0f, 44.0f}, S::kTextMedium);
    notice.gameObject().AddComponent<engine::CanvasGroup>();
    auto& animator = notice.gameObject().AddComponent<engine::Animator>();
    animator.SetController(engine::Resources::Load<engine::AnimatorController>("UI/Hud/CloseOvertakes"));
    auto& closeOvertakes = notice.gameObject().AddComponent<UI::CloseOvertakes>();
    closeOvertakes.animator = &animator;
    // The notice is switched off once its animator and component are wired; it comes up through
    // Show, which DriftDisplay connects to the event channel.
    notice.gameObject().SetActive(false);
    parts.CloseOvertakes = &closeOvertakes;
}

// Speed, gear and the rev needle, left of the pause button's corner.
void Dial(GameObject& parent, RaceHud::Parts& parts) {
    // The right edge lies a touch target and two margins in from the screen's edge: one margin
    // outside the pause button, the button itself, and one margin between it and the dial.
    Image& face =
        HudWidgets::Shape(parent, "Car State", kTopRight, {-kPauseReserve - S::kMargin, -S::kMargin},
                          {kDialSize, kDialSize}, Image::Shape::Circle, S::kPanel);
    face.outlineWidth = 1.5f;
    face.outlineColor = S::kPanelEdge;
    GameObject& d = face.gameObject();
    // The needle's travel, clockwise from the top over 315 degrees.
    Image& travel = HudWidgets::Shape(d, "Rev Track", kCentre, {0.0f, 0.0f},
                                      {kDialSize - 16.0f, kDialSize - 16.0f}, Image::Shape::Ring, S::kTrack);
    travel.ringThickness = 0.07f;
    travel.fillMethod = Image::FillMethod::Radial;
    // A radial fill is a share of the full circle, so 315 degrees become 0.875. A different needle
    // travel in CarStateUI would need this value changed with it.
    travel.fillAmount = 315.0f / 360.0f;
    // The length is 220 / 2 - 14 = 96 units, which keeps the tip inside the ring's outer radius of
    // (220 - 16) / 2 = 102.
    Image& needle = HudWidgets::Shape(d, "Needle", kCentre, {0.0f, 0.0f}, {6.0f, kDialSize * 0.5f - 14.0f},
                                      Image::Shape::RoundedBox, S::kAccent);
    needle.cornerRadius = 3.0f;
    // Shape has set the pivot to the middle. Moving it to the bottom centre while the position
    // stays at zero puts the needle's base on the hub, so a rotation turns it about the dial's
    // centre instead of about its own middle.
    needle.gameObject().GetComponent<engine::RectTransform>()->pivot = {0.5f, 0.0f};
    HudWidgets::Shape(d, "Hub", kCentre, {0.0f, 0.0f}, {18.0f, 18.0f}, Image::Shape::Circle, S::kAccent);
    engine::Text& speed =
        HudWidgets::Label(d, "Speed", "000", kCentre, {0.0f, 6.0f}, {160.0f, 56.0f}, S::kNumberMedium);
    Caption(d, "Speed Unit", "KM/H", kCentre, {0.0f, -30.0f}, {100.0f, 26.0f}, TextAnchor::MiddleCenter);
    Image& gearBox = HudWidgets::Panel(d, "Gear Box", kCentre, {0.0f, -70.0f}, {52.0f, 46.0f});
    gearBox.cornerRadius = 10.0f;
    gearBox.outlineColor = S::kAccent;
    engine::Text& gear = HudWidgets::Label(gearBox.gameObject(), "Gear", "N", kCentre, {0.0f, 0.0f},
                                           {52.0f, 46.0f}, S::kNumberSmall);

    auto& state = d.AddComponent<CarStateUI>();
    state.SpeedText = &speed;
    state.CurrentGearText = &gear;
    state.TahometerArrow = needle.gameObject().GetComponent<engine::RectTransform>();
    parts.CarState = &state;
}

// The warning and the countdown share the upper middle of the screen; they never show together.
void Warnings(GameObject& parent, RaceHud::Parts& parts) {
    // Both pieces hang on the canvas root, not on the in-race statistics, so hiding those leaves
    // them alone. They do overlap: the warning covers 250 to 346 below the top and the countdown
    // 210 to 410. Build finds them again by the names given here, so a renamed piece would lose
    // its portrait offset.
    Image& wrong = HudWidgets::Panel(parent, "Wrong Way", kTop, {0.0f, -250.0f}, {440.0f, 96.0f});
    wrong.color = {S::kDanger.r, S::kDanger.g, S::kDanger.b, 0.85f};
    wrong.outlineColor = {1.0f, 1.0f, 1.0f, 0.6f};
    wrong.outlineWidth = 2.0f;
    HudWidgets::Label(wrong.gameObject(), "Caption", "WRONG WAY", kCentre, {0.0f, 0.0f}, {420.0f, 70.0f},
                      S::kNumberMedium);
    wrong.gameObject().SetActive(false);
    parts.WrongDirectionObject = &wrong.gameObject();

    GameObject& countdown = HudWidgets::Empty(parent, "Countdown", kTop, {0.0f, -210.0f}, {200.0f, 200.0f});
    Image& disc = HudWidgets::Shape(countdown, "Disc", kCentre, {0.0f, 0.0f}, {200.0f, 200.0f},
                                    Image::Shape::Circle, S::kPanel);
    disc.outlineWidth = 3.0f;
    disc.outlineColor = S::kAccent;
    engine::Text& number = HudWidgets::Label(disc.gameObject(), "Number", "3", kCentre, {0.0f, 0.0f},
                                             {200.0f, 120.0f}, S::kNumberLarge);
    number.outlineWidth = 3.0f;
    auto& ui = countdown.AddComponent<CountdownUI>();
    ui.Number = &number;
    // Pop is the disc rather than the number; the number is the disc's child and follows whatever
    // is done to its rectangle.
    ui.Pop = disc.gameObject().GetComponent<engine::RectTransform>();
    // Inactive until the race controller, which Build gives this object when it has none, turns it
    // on.
    countdown.SetActive(false);
    parts.CountdownObject = &countdown;
}

// A button is a panel that takes taps, with a caption on top. The caption is 20 units narrower
// than the face, and since labels are not the button's target graphic, an accent or plain look is
// chosen on the face alone.
engine::Button& MenuButton(GameObject& parent, const char* name, const char* caption, Vector2 at,
                           Vector2 size, bool accent) {
    Image& face = HudWidgets::Panel(parent, name, kCentre, at, size);
    // Shape, under Panel, switched taps off; without this line the button could not be pressed.
    face.raycastTarget = true;
    face.color = accent ? S::kAccent : engine::Color{0.12f, 0.13f, 0.16f, 0.94f};
    face.outlineColor = accent ? engine::Color{1.0f, 1.0f, 1.0f, 0.6f} : S::kPanelEdge;
    auto& button = face.gameObject().AddComponent<engine::Button>();
    button.colors.pressed = {0.75f, 0.75f, 0.75f, 1.0f};
    HudWidgets::Label(face.gameObject(), "Caption", caption, kCentre, {0.0f, 0.0f}, {size.x - 20.0f, 50.0f},
                      S::kNumberSmall);
    return button;
}

// A window of the pause canvas: stretched over the screen, dimming what lies under it and taking
// its taps, fading in and out in real time.
template <class W = Orrindale::Kestova::WindowWithShowHideAnimators>
W& MenuWindow(GameObject& parent, const char* name) {
    // Created with no size and then stretched, so the window follows the size of the canvas in
    // either orientation.
    GameObject& object = HudWidgets::Empty(parent, name, kCentre, {0.0f, 0.0f}, {0.0f, 0.0f});
    object.GetComponent<engine::RectTransform>()->StretchToParent();
    // The image is added directly because HudWidgets::Shape would turn its raycastTarget off, and
    // taps would then reach what lies under the window.
    auto& dim = object.AddComponent<Image>();
    dim.color = {0.0f, 0.0f, 0.0f, 0.55f};
    object.AddComponent<engine::CanvasGroup>();
    auto& animator = object.AddComponent<engine::Animator>();
    // A paused race has a time scale of 0, and an animator on scaled time would stand still at the
    // first frame of the fade.
    animator.updateMode = engine::Animator::UpdateMode::UnscaledTime;
    animator.SetController(engine::Resources::Load<engine::AnimatorController>("UI/Hud/PauseWindow"));
    auto& window = object.AddComponent<W>();
    window.DellayFirstShow = 0.0f;
    window.DellayToDesableGO = 0.2f;
    return window;
}

// The pause menu on a canvas of its own over everything: a header and a footer shown while paused,
// the pause window (CONTINUE, RESTART, SETTINGS, CAMERA, RESET CAR, EXIT: every one a thumb's
// size) and the settings window, under the race scene's own window controller.
void PauseMenu(RaceHud::Parts& parts, engine::Button& pause) {
    // Sort order 50 lifts this canvas above the race canvas, which Build creates with 0. The menu
    // is a root object of its own and not a child of the race canvas. Call this after
    // parts.MobileControls has been set, because the menu takes their rectangle at the end.
    GameObject& root = HudWidgets::Canvas("Pause Menu", 50);
    auto& windows = root.AddComponent<Orrindale::Kestova::WindowsController>();

    GameObject& gameMenu = MenuWindow(root, "Game Menu").gameObject();
    auto* window = gameMenu.GetComponent<Orrindale::Kestova::WindowWithShowHideAnimators>();
    GameObject& buttons = HudWidgets::Empty(gameMenu, "Buttons", kCentre, {0.0f, -20.0f}, {496.0f, 520.0f});
    // Two halves at x = -128 and 128 span -248 to -8 and 8 to 248, so with the gap of 16 they are
    // as wide as a full button. Rows of 120 at a step of 130 leave 10 between them; the four rows
    // stand at 195, 65, -65 and -195 and take 510 of the 520 units.
    constexpr float kFull = 496.0f, kHalf = 240.0f, kRow = 120.0f, kStep = 130.0f;
    engine::Button& resume =
        MenuButton(buttons, "Continue", "CONTINUE", {0.0f, 1.5f * kStep}, {kFull, kRow}, true);
    engine::Button& restart =
        MenuButton(buttons, "Restart", "RESTART", {-128.0f, 0.5f * kStep}, {kHalf, kRow}, false);
    engine::Button& settings =
        MenuButton(buttons, "Settings", "SETTINGS", {128.0f, 0.5f * kStep}, {kHalf, kRow}, false);
    engine::Button& camera =
        MenuButton(buttons, "Camera", "CAMERA", {-128.0f, -0.5f * kStep}, {kHalf, kRow}, false);
    engine::Button& resetCar =
        MenuButton(buttons, "Reset Car", "RESET CAR", {128.0f, -0.5f * kStep}, {kHalf, kRow}, false);
    engine::Button& exit = MenuButton(buttons, "Exit", "EXIT", {0.0f, -1.5f * kStep}, {kFull, kRow}, false);

    // The settings as in the main menu, with a way back beside the title.
    auto& settingsUI = MenuWindow<Orrindale::Kestova::UI::SettingsUI>(root, "Settings Window");
    GameObject& settingsWindow = settingsUI.gameObject();
    // The width is the rows plus a margin on each side. The height is the title row, the rows and
    // three margins: above the title, between title and rows, and below the rows.
    constexpr float kSettingsWidth = Orrindale::Kestova::UI::SettingsScreen::kSize.x + 2.0f * S::kMargin;
    constexpr float kSettingsHeight =
        kRow + Orrindale::Kestova::UI::SettingsScreen::kSize.y + 3.0f * S::kMargin;
    GameObject& settingsBody = HudWidgets::Empty(settingsWindow, "Buttons", kCentre, {0.0f, -20.0f},
                                                 {kSettingsWidth, kSettingsHeight});
    HudWidgets::Panel(settingsBody, "Panel", kCentre, {0.0f, 0.0f}, {kSettingsWidth, kSettingsHeight});
    // Measured from the body's centre: up to the top edge, then down by a margin and half the
    // title row.
    constexpr float kTitleY = kSettingsHeight * 0.5f - S::kMargin - kRow * 0.5f;
    HudWidgets::Label(settingsBody, "Title", "SETTINGS", kCentre, {0.0f, kTitleY}, {440.0f, 60.0f},
                      S::kNumberMedium);
    // The x value is the button's middle, so 100, half its width of 200, is added to the margin to
    // put its left edge one margin inside the panel.
    engine::Button& back =
        MenuButton(settingsBody, "Back", "BACK", {-kSettingsWidth * 0.5f + S::kMargin + 100.0f, kTitleY},
                   {200.0f, kRow}, false);
    // From the title's middle this goes down half a title row, a margin and half the rows' height.
    // The rows then end one margin above the panel's bottom edge, as the height worked out above
    // allows.
    GameObject& rows = HudWidgets::Empty(
        settingsBody, "Rows", kCentre,
        {0.0f, kTitleY - kRow * 0.5f - S::kMargin - Orrindale::Kestova::UI::SettingsScreen::kSize.y * 0.5f},
        Orrindale::Kestova::UI::SettingsScreen::kSize);
    Orrindale::Kestova::UI::SettingsScreen::Build(settingsUI, rows);
    // The listener keeps a Ref and tests it on each press, so a press after the controller is gone
    // does nothing.
    engine::Ref<Orrindale::Kestova::WindowsController> windowsRef(&windows);
    back.onClick.AddListener(&back, "OnBack", [windowsRef] {
        if (windowsRef) windowsRef->OnBack();
    });

    Image& header = HudWidgets::Panel(root, "Header", kTop, {0.0f, -S::kMargin}, {420.0f, 84.0f});
    // HudWidgets::Canvas attached the layout when it made the root, and this canvas needs its own
    // entry because each layout moves only the pieces added to it.
    if (auto* portrait = root.GetComponent<PortraitLayout>())  // below the HUD's top row
        portrait->Add(*header.gameObject().GetComponent<engine::RectTransform>(), kBelowTheTopRow);
    HudWidgets::Label(header.gameObject(), "Title", "PAUSED", kCentre, {0.0f, 0.0f}, {400.0f, 70.0f},
                      S::kNumberMedium);
    Image& footer = HudWidgets::Panel(root, "Footer", {0.5f, 0.0f}, {0.0f, S::kMargin}, {560.0f, 52.0f});
    engine::Text& hint = HudWidgets::Label(footer.gameObject(), "Hint", "BACK OR ESC TO CONTINUE", kCentre,
                                           {0.0f, 0.0f}, {540.0f, 40.0f}, S::kTextSmall);
    hint.color = S::kLabel;

    // The menu component is added once its buttons and windows exist, so the pointers it receives
    // here refer to finished widgets. The pause button is the exception in origin: it lives on the
    // race canvas and comes in as a parameter.
    auto& menu = root.AddComponent<UI::InGameMenu>();
    menu.PauseButton = &pause;
    menu.SetNextCameraButton = &camera;
    menu.RestartCarButton = &resetCar;
    menu.ContinueButton = &resume;
    menu.RestartButton = &restart;
    menu.SettingsButton = &settings;
    menu.ExitButton = &exit;
    menu.Header = header.gameObject().GetComponent<engine::RectTransform>();
    menu.Footer = footer.gameObject().GetComponent<engine::RectTransform>();
    // The controls are optional here; without them the menu's field keeps its default.
    if (parts.MobileControls)
        menu.MobileControls = parts.MobileControls->gameObject().GetComponent<engine::RectTransform>();
    menu.MainMenuSceneName = "MainMenu";
    menu.InGameMainMenu = window;
    menu.InGameSettings = &settingsUI;
    menu.Windows = &windows;
    parts.Menu = &menu;
}

// The drift display over the widgets above, and the close-overtake notice played on its channel.
void DriftDisplay(GameObject& root, RaceHud::Parts& parts) {
    // Copies the finished widgets from parts into the component, so the score, drift and warning
    // helpers have to run first, and Results too when it is wanted. An entry filled later would
    // not reach the panel, as nothing here looks at parts again.
    auto& panel = root.AddComponent<UI::DriftPanelUI>();
    panel.TotalRaceTimeText = parts.TotalRaceTimeText;
    panel.LapText = parts.LapText;
    panel.TotalScoreText = parts.TotalScoreText;
    panel.BestScoreText = parts.BestScoreText;
    panel.CurrentScoreText = parts.CurrentScoreText;
    panel.MultiplierScoreText = parts.MultiplierScoreText;
    panel.WrongDirectionObject = parts.WrongDirectionObject;
    panel.DriftTimeImageLeft = parts.DriftTimeImageLeft;
    panel.DriftTimeImageRight = parts.DriftTimeImageRight;
    panel.MultiplierTimeImageLeft = parts.MultiplierTimeImageLeft;
    panel.MultiplierTimeImageRight = parts.MultiplierTimeImageRight;
    panel.InGameStatistics = parts.InGameStatistics;
    panel.EndGameStatistics = parts.Results;
    panel.CurrentScoreColor = engine::Resources::Load<Data::ColoredNumber>("UI/Hud/CurrentScoreColor");
    panel.MultiplierScoreColor = engine::Resources::Load<Data::ColoredNumber>("UI/Hud/MultiplierScoreColor");
    if (parts.ScorePanel) panel.ScorePanel = parts.ScorePanel->GetComponent<engine::RectTransform>();
    auto* channel =
        engine::Resources::Load<Orrindale::Kestova::Events::VoidGameEvent>("UI/Hud/OnCloseOvertake");
    panel.OnCloseOvertake = channel;
    // Without the channel resource the notice stays unconnected and the rest of the display is
    // still set up. The listener captures a copy of the Ref and not parts, which is a local of
    // Build and is gone by the time the event is raised.
    if (channel != nullptr && parts.CloseOvertakes) {
        engine::Ref<UI::CloseOvertakes> notice = parts.CloseOvertakes;
        channel->AddListener(&root, "ShowCloseOvertake", [notice] {
            if (notice) notice->Show();
        });
    }
    parts.DriftPanel = &panel;
}

// The results screen (hidden until the race ends): the ranking line, this race against the
// records, and the buttons to race again or leave.
void Results(GameObject& root, RaceHud::Parts& parts) {
    Image& panel = HudWidgets::Panel(root, "Results", kCentre, {0.0f, 0.0f}, {760.0f, 640.0f});
    // Panels let taps through; this one takes them so that they do not reach what is under the
    // results.
    panel.raycastTarget = true;
    panel.color = {0.04f, 0.05f, 0.07f, 0.88f};
    GameObject& p = panel.gameObject();
    auto& screen = p.AddComponent<DriftEndGameStatisticsUI>();
    HudWidgets::Label(p, "Title", "RESULTS", kTop, {0.0f, -20.0f}, {700.0f, 60.0f}, S::kNumberMedium);
    screen.CarCaptionText =
        &HudWidgets::Label(p, "Car", "", kTop, {0.0f, -78.0f}, {700.0f, 30.0f}, S::kTextSmall);
    screen.CarCaptionText->color = S::kLabel;
    GameObject& line = HudWidgets::Empty(p, "Player", kTop, {0.0f, -112.0f}, {700.0f, 36.0f});
    auto& player = line.AddComponent<DriftRatingPlayerUI>();
    player.PlayerNameText = &HudWidgets::Label(line, "Name", "", {0.0f, 0.5f}, {20.0f, 0.0f}, {400.0f, 36.0f},
                                               S::kTextMedium, TextAnchor::MiddleLeft);
    player.ScoreText = &HudWidgets::Label(line, "Score", "", {1.0f, 0.5f}, {-20.0f, 0.0f}, {260.0f, 36.0f},
                                          S::kTextMedium, TextAnchor::MiddleRight);
    screen.Players = {&player};
    // The table holds pointers to the screen's own fields, so the loop can create a row's two
    // texts and store them straight in the right members. A further row needs an entry here and a
    // higher loop bound.
    struct Row {
        const char* label;
        engine::Ref<engine::Text>* end;
        engine::Ref<engine::Text>* prev;
    };
    const Row rows[] = {{"TOTAL", &screen.EndTotalScoreText, &screen.PrevTotalScoreText},
                        {"BEST DRIFT", &screen.EndBestScoreText, &screen.PrevBestScoreText},
                        {"RACE TIME", &screen.EndTotalTimeText, &screen.PrevRaceTimeText},
                        {"BEST LAP", &screen.EndBestLapTimeText, &screen.PrevBestLapTimeText}};
    for (int i = 0; i < 4; ++i) {
        // Rows start at 170 below the top and follow every 76, so the last is at 398 and its
        // taller record text ends at 462. The buttons begin at 500: the panel's centre at 320,
        // plus 240, minus half their height of 60.
        const float y = -170.0f - 76.0f * static_cast<float>(i);
        Caption(p, rows[i].label, rows[i].label, kTopLeft, {40.0f, y}, {200.0f, 60.0f});
        *rows[i].end = &HudWidgets::Label(p, "Now", "", kTopLeft, {240.0f, y}, {250.0f, 60.0f},
                                          S::kNumberSmall, TextAnchor::MiddleLeft);
        *rows[i].prev = &HudWidgets::Label(p, "Record", "", kTopRight, {-40.0f, y}, {220.0f, 64.0f},
                                           S::kTextSmall, TextAnchor::MiddleRight);
    }
    // Placed from the centre, the two buttons span -320 to -20 and 20 to 320, leaving 40 between
    // them.
    screen.RestartGameButton =
        &MenuButton(p, "Race Again", "RACE AGAIN", {-170.0f, -240.0f}, {300.0f, 120.0f}, true);
    screen.ExitToMainMenuButton =
        &MenuButton(p, "Main Menu", "MAIN MENU", {170.0f, -240.0f}, {300.0f, 120.0f}, false);
    screen.MainMenuSceneName = "MainMenu";
    screen.ResultBetterColor = S::kHealth;
    screen.ResultWorseColor = S::kDanger;
    parts.Results = &screen;
}
}  // namespace

// Call this once the race's objects are in the scene, since it searches for the controllers and
// the mobile controls while building and links just what it finds then. The returned Parts refer
// to objects of the scene, so they are of use no longer than those objects exist.
RaceHud::Parts RaceHud::Build(bool frameworkResults) {
    Parts parts;
    GameObject& root = HudWidgets::Canvas(kObjectName, 0);
    parts.Root = &root;
    // The score, drift and dial share this stretched parent, so they can be hidden together by
    // switching off one object.
    GameObject& inRace = HudWidgets::Empty(root, "In Game Statistics", kCentre, {0.0f, 0.0f}, {0.0f, 0.0f});
    inRace.GetComponent<engine::RectTransform>()->StretchToParent();
    parts.InGameStatistics = &inRace;
    ScorePanel(inRace, parts);
    DriftCentre(inRace, parts);
    Dial(inRace, parts);
    Warnings(root, parts);
    engine::Button& pause =
        MenuButton(root, "Pause", "", {0.0f, 0.0f}, {S::kTouchTarget, S::kTouchTarget}, false);
    // MenuButton anchors to the centre, so the button is placed a second time to sit in the top
    // right corner. Place reuses its rectangle and keeps the same parent; the caption is empty
    // because the icon below stands in its place.
    HudWidgets::Place(pause.gameObject(), root, kTopRight, {-S::kMargin, -S::kMargin},
                      {S::kTouchTarget, S::kTouchTarget});
    HudWidgets::Shape(pause.gameObject(), "Icon", kCentre, {0.0f, 0.0f}, {48.0f, 48.0f}, Image::Shape::Pause,
                      S::kText);
    // Has to come before DriftDisplay, which copies parts.Results. With frameworkResults false
    // that entry stays unset and the panel receives an empty one.
    if (frameworkResults) Results(root, parts);
    DriftDisplay(root, parts);
    // Across 960 units the drift in progress would meet the score panel and the dial: in a portrait
    // window it goes below them, and the warning and the countdown with it.
    if (auto* portrait = root.GetComponent<PortraitLayout>()) {
        // The paths must match the names the helpers gave their objects; a piece that is not found
        // is skipped without notice. In portrait the warning, for example, goes from -250 to -490.
        for (const char* path : {"In Game Statistics/Drift", "Wrong Way", "Countdown"})
            if (engine::Transform* piece = root.transform().Find(path))
                if (auto* rect = piece->gameObject().GetComponent<engine::RectTransform>())
                    portrait->Add(*rect, kBelowTheTopRow);
    }
    // The race shows the countdown and charges the health bar.
    if (auto* race =
            engine::Engine::Current().FindObjectOfType<Orrindale::Kestova::Controller::GameController>()) {
        // A countdown or health bar the race already refers to is kept, and the new one is then
        // not linked to it.
        if (!race->CountdownObject) race->CountdownObject = parts.CountdownObject;
        if (!race->healthbar) race->healthbar = parts.HealthBar;
        // The race's revive offer (hidden until it is made) gets its look.
        if (auto* popup = race->gameObject().GetComponentInChildren<RevivePopup>(true);
            popup && !popup->animator)
            RevivePopupLook::Dress(*popup);
        // The countdown starts from the race's own duration, so the number shown and the race's
        // start are set by one value.
        if (parts.CountdownObject)
            if (auto* countdown = parts.CountdownObject->GetComponent<CountdownUI>())
                countdown->CountdownTime = race->CountdownTime;
    }
    // The player's car brings the on-screen controls; a scene without one gets them here.
    MobileControls* controls = engine::Engine::Current().FindObjectOfType<MobileControls>();
    // Existing controls are preferred to avoid a second set on the screen. This has to precede
    // PauseMenu, which reads the entry.
    parts.MobileControls = controls ? controls : &MobileControls::Build();
    PauseMenu(parts, pause);
    // The race's end leaves the results screen alone on the screen.
    if (auto* race = engine::Engine::Current().FindObjectOfType<GameController>();
        race && parts.MobileControls) {
        // The Ref is captured by value because parts leaves with the return, and it is tested
        // since the controls may be destroyed before the race ends.
        engine::Ref<MobileControls> controls = parts.MobileControls;
        race->m_OnEndRaceAction.AddListener(&root, "HideMobileControls", [controls] {
            if (controls) controls->gameObject().SetActive(false);
        });
    }
    parts.Overlay = &DriverOverlay::Build();
    return parts;
}
