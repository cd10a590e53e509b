#include "race/hud/RaceHud.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "race/controller/GameController.h"
#include "race/hud/CarStateUI.h"
#include "race/hud/CloseOvertakes.h"
#include "race/hud/CountdownUI.h"
#include "race/hud/HealthBar.h"
#include "race/hud/HudStyle.h"
#include "race/hud/HudWidgets.h"
#include "race/hud/MobileControls.h"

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

engine::Text& Caption(GameObject& parent, const char* name, const char* text, Vector2 anchor, Vector2 at,
                      Vector2 size, TextAnchor align = TextAnchor::MiddleLeft) {
    engine::Text& t = HudWidgets::Label(parent, name, text, anchor, at, size, S::kTextSmall, align);
    t.color = S::kLabel;
    return t;
}

// Total and best score, race progress and time, and the car's health under them.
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
    bar.PendingDamage = &fill("Pending Damage", S::kHealth);
    bar.CurrentHealth = &fill("Current Health", S::kHealth);
    parts.HealthBar = &bar;
}

// The drift in progress: its points and multiplier, the drift bars over them growing out from the
// middle, the multiplier bars either side of the multiplier, the close-overtake notice below.
void DriftCentre(GameObject& parent, RaceHud::Parts& parts) {
    GameObject& c = HudWidgets::Empty(parent, "Drift", kTop, {0.0f, -S::kMargin}, {520.0f, 200.0f});
    parts.DriftTimeImageLeft =
        &HudWidgets::Bar(c, "Drift Bar Left", kTop, {-111.0f, -4.0f}, {210.0f, 10.0f}, S::kText, true);
    parts.DriftTimeImageRight =
        &HudWidgets::Bar(c, "Drift Bar Right", kTop, {111.0f, -4.0f}, {210.0f, 10.0f}, S::kText, false);
    parts.CurrentScoreText =
        &HudWidgets::Label(c, "Current Score", "", kTop, {0.0f, -18.0f}, {520.0f, 76.0f}, S::kNumberLarge);
    parts.MultiplierScoreText =
        &HudWidgets::Label(c, "Multiplier", "", kTop, {0.0f, -96.0f}, {120.0f, 54.0f}, S::kNumberMedium);
    parts.MultiplierTimeImageLeft = &HudWidgets::Bar(c, "Multiplier Bar Left", kTop, {-150.0f, -118.0f},
                                                     {170.0f, 10.0f}, S::kAccent, true);
    parts.MultiplierTimeImageRight = &HudWidgets::Bar(c, "Multiplier Bar Right", kTop, {150.0f, -118.0f},
                                                      {170.0f, 10.0f}, S::kAccent, false);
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
    notice.gameObject().SetActive(false);
    parts.CloseOvertakes = &closeOvertakes;
}

// Speed, gear and the rev needle, left of the pause button's corner.
void Dial(GameObject& parent, RaceHud::Parts& parts) {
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
    travel.fillAmount = 315.0f / 360.0f;
    Image& needle = HudWidgets::Shape(d, "Needle", kCentre, {0.0f, 0.0f}, {6.0f, kDialSize * 0.5f - 14.0f},
                                      Image::Shape::RoundedBox, S::kAccent);
    needle.cornerRadius = 3.0f;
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
    ui.Pop = disc.gameObject().GetComponent<engine::RectTransform>();
    countdown.SetActive(false);
    parts.CountdownObject = &countdown;
}

}  // namespace

RaceHud::Parts RaceHud::Build() {
    Parts parts;
    GameObject& root = HudWidgets::Canvas(kObjectName, 0);
    parts.Root = &root;
    GameObject& inRace = HudWidgets::Empty(root, "In Game Statistics", kCentre, {0.0f, 0.0f}, {0.0f, 0.0f});
    inRace.GetComponent<engine::RectTransform>()->StretchToParent();
    parts.InGameStatistics = &inRace;
    ScorePanel(inRace, parts);
    DriftCentre(inRace, parts);
    Dial(inRace, parts);
    Warnings(root, parts);
    // The race shows the countdown and charges the health bar.
    if (auto* race =
            engine::Engine::Current().FindObjectOfType<Orrindale::Kestova::Controller::GameController>()) {
        if (!race->CountdownObject) race->CountdownObject = parts.CountdownObject;
        if (!race->healthbar) race->healthbar = parts.HealthBar;
        if (parts.CountdownObject)
            if (auto* countdown = parts.CountdownObject->GetComponent<CountdownUI>())
                countdown->CountdownTime = race->CountdownTime;
    }
    // The player's car brings the on-screen controls; a scene without one gets them here.
    MobileControls* controls = engine::Engine::Current().FindObjectOfType<MobileControls>();
    parts.MobileControls = controls ? controls : &MobileControls::Build();
    return parts;
}
