/*
 * Draws a panel of live driving data that F3 or a short three-finger tap switches on and off.
 * SetShown is the one place that changes visibility: it saves the choice, builds the widgets on
 * first use, starts or stops the step clock and empties the frame history. While shown, each
 * Update calls Refresh, which takes a Reading from the car and copies it into the texts and bars.
 * Read itself touches no widgets and keeps no state, so it can be used without the overlay.
 */
#include "race/hud/DriverOverlay.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "car/handling/CarController.h"
#include "car/input/GameOptions.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "race/hud/DriverStepClock.h"
#include "race/hud/HudPlayerCar.h"
#include "race/hud/HudStyle.h"
#include "race/hud/HudWidgets.h"

using engine::GameObject;
using engine::Image;
using engine::TextAnchor;
using engine::Vector2;
using S = HudStyle;

namespace {

constexpr int kSortOrder = 20;  // over the HUD and the controls, under the pause menu
// Anchors are fractions of the parent with y running upwards, which is why offsets from the top
// left have a negative y.
constexpr Vector2 kTopLeft{0.0f, 1.0f};
constexpr Vector2 kBottomLeft{0.0f, 0.0f};
constexpr Vector2 kPanelSize{460.0f, 300.0f};
constexpr float kWheelBarHeight = 60.0f;
constexpr float kGraphHeight = 44.0f;

float Clamp01(float v) {
    // NaN and both infinities become 0. std::clamp would pass a NaN straight through to the bar.
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

// Returns the fill and not the track, since the fill is the part that changes later. Both have the
// same size, so a fillAmount of 1 covers the track exactly.
Image& VerticalBar(GameObject& parent, const char* name, Vector2 at, const engine::Color& color) {
    Image& track = HudWidgets::Shape(parent, name, kBottomLeft, at, {16.0f, kWheelBarHeight},
                                     Image::Shape::Box, S::kTrack);
    Image& fill = HudWidgets::Shape(track.gameObject(), "Fill", kBottomLeft, {0.0f, 0.0f},
                                    {16.0f, kWheelBarHeight}, Image::Shape::Box, color);
    fill.fillMethod = Image::FillMethod::Vertical;
    fill.fillAmount = 0.0f;
    return fill;
}

}  // namespace

DriverOverlay& DriverOverlay::Build() {
    GameObject& object = GameObject::Create(kObjectName);
    return object.AddComponent<DriverOverlay>();
}

DriverOverlay::Reading DriverOverlay::Read(const CarController& car) {
    Reading r;
    r.speedKmh = car.SpeedInHour();
    r.slideDegrees = car.VelocityAngle;
    // Angular velocity is in radians per second, and the factor is 180/π: 1 rad/s reads as about
    // 57.3 degrees per second. Without a body the yaw keeps its initial value.
    if (const engine::Rigidbody* body = car.rigidbody())
        r.yawDegreesPerSecond = body->angularVelocity().y * 57.29578f;
    r.gear = car.CurrentGear;
    r.rpm = car.EngineRPM;
    // Handles at most four wheels, the number of bars; a car with fewer leaves the remaining
    // entries at their initial values.
    for (int i = 0; i < 4 && i < static_cast<int>(car.Wheels.size()); ++i) {
        const engine::WheelCollider* wheel = car.Wheels[i].WheelCollider.get();
        engine::WheelHit hit;
        // A wheel in the air has no contact to read, so its slip and load stay at their initial
        // values.
        if (wheel == nullptr || !wheel->GetGroundHit(hit)) continue;
        // Joins both directions into one length: a forward slip of 0.3 and a sideways slip of 0.4
        // read as 0.5.
        r.slip[i] = Clamp01(std::hypot(hit.forwardSlip, hit.sidewaysSlip));
        // The load is scaled so that the wheel's resting weight fills half the bar. A sprung mass
        // of 300 kg rests at 2943 N, which reads 0.5, and the bar is full from 5886 N.
        const float resting = wheel->sprungMass() * 9.81f;
        r.load[i] = resting > 0.0f ? Clamp01(hit.force / (2.0f * resting)) : 0.0f;
    }
    r.throttle = Clamp01(car.CurrentAcceleration);
    const float maxBrake = car.MaxBrakeTorque();
    // A car with no brake torque reads 0 here instead of dividing by zero; the steering below is
    // guarded in the same way.
    r.brake = maxBrake > 0.0f ? Clamp01(car.CurrentBrake / maxBrake) : 0.0f;
    const float maxSteer = car.MaxSteerAngle();
    // Steering keeps its sign, from -1 to 1, because Refresh needs the side as well as the amount.
    r.steer = maxSteer > 0.0f && std::isfinite(car.CurrentSteerAngle)
                  ? std::clamp(car.CurrentSteerAngle / maxSteer, -1.0f, 1.0f)
                  : 0.0f;
    r.handbrake = car.CurrentHandbrake > 0.0f ? 1.0f : 0.0f;
    return r;
}

void DriverOverlay::Start() {
    // Hidden unless the stored setting says otherwise. Going through SetShown means that a hidden
    // overlay builds no widgets and adds no clock.
    SetShown(GameOptions::Store().GetInt(kStoreKey, 0) != 0);
}

void DriverOverlay::SetShown(bool shown) {
    shown_ = shown;
    // Writes only when the setting differs, so restoring the stored choice in Start causes no
    // write.
    if (GameOptions::Store().GetInt(kStoreKey, 0) != (shown ? 1 : 0))
        GameOptions::Store().SetInt(kStoreKey, shown ? 1 : 0);
    // The widgets are built on the first showing and kept from then on; later toggles only switch
    // the canvas.
    if (shown && !canvas_) BuildWidgets();
    if (canvas_) canvas_->SetActive(shown);
    if (shown && clock_ == nullptr) {
        engine::Engine& engine = engine::Engine::Current();
        // Looks for a clock already in the engine before adding one, so a second overlay shares it
        // instead of adding another.
        clock_ = engine.GetSystem<DriverStepClock>();
        if (clock_ == nullptr) clock_ = &engine.AddSystem<DriverStepClock>();
    }
    if (clock_ != nullptr) clock_->running = shown;
    // Frames from before a hidden spell would otherwise sit in the graph right beside the new
    // ones.
    history_.clear();
}

// Called once a frame with the number of fingers down, and returns true only on the frame the last
// finger lifts. Finger counts of 1, 3, 2, 0 within kTapSeconds make a tap; 1, 2, 0 do not.
bool DriverOverlay::SeeFingers(int fingersDown, float now) {
    if (fingersDown == 0) {
        const bool tap = tapFingers_ == 3 && !tapBroken_ && now - tapStart_ <= kTapSeconds;
        // The gesture is over whether or not it was a tap, so the state is reset for the next one;
        // a negative start means that none is running.
        tapFingers_ = 0;
        tapBroken_ = false;
        tapStart_ = -1.0f;
        return tap;
    }
    if (tapStart_ < 0.0f) tapStart_ = now;
    // Keeps the highest count because fingers rarely land or lift on the same frame.
    tapFingers_ = std::max(tapFingers_, fingersDown);
    // A fourth finger, or fingers held too long, is no tap: driving with three buttons held is not.
    if (tapFingers_ > 3 || now - tapStart_ > kTapSeconds) tapBroken_ = true;
    // A broken gesture stays broken until every finger is up, so lifting the fourth finger does
    // not turn it back into a tap.
    return false;
}

void DriverOverlay::Update() {
    // Called on its own line because inside the condition below a pressed F3 would skip it and the
    // gesture would miss a frame. Unscaled time keeps the tap limit the same when the game's time
    // is slowed or stopped.
    const bool tapped =
        SeeFingers(static_cast<int>(engine::Input::state().touches().size()), engine::Time::unscaledTime());
    if (engine::Input::GetKeyDown(engine::KeyCode::F3) || tapped) SetShown(!shown_);
    // Comes after the toggle, so an overlay just switched on has its values on the same frame.
    if (shown_) Refresh();
}

void DriverOverlay::BuildWidgets() {
    GameObject& root = HudWidgets::Canvas("Driver Overlay Canvas", kSortOrder);
    canvas_ = &root;
    // Between the score panel and the steering controls, clear of the middle of the lower half.
    Image& panel = HudWidgets::Panel(root, "Panel", kBottomLeft, {S::kMargin, 196.0f}, kPanelSize);
    GameObject& p = panel.gameObject();
    headline_ = &HudWidgets::Label(p, "Headline", "", kTopLeft, {16.0f, -10.0f}, {428.0f, 34.0f},
                                   S::kTextMedium, TextAnchor::MiddleLeft);
    motion_ = &HudWidgets::Label(p, "Motion", "", kTopLeft, {16.0f, -46.0f}, {428.0f, 28.0f}, S::kTextSmall,
                                 TextAnchor::MiddleLeft);
    static constexpr const char* kWheels[4] = {"FL", "FR", "RL", "RR"};
    // The wheel columns start at 16, 72, 128 and 184. In each, the slip bar at +4 and the load bar
    // at +24 are 16 wide, which leaves 4 between them.
    for (int i = 0; i < 4; ++i) {
        const float x = 16.0f + 56.0f * static_cast<float>(i);
        HudWidgets::Label(p, kWheels[i], kWheels[i], kTopLeft, {x, -80.0f}, {46.0f, 26.0f}, S::kTextSmall);
        slipBars_[i] = &VerticalBar(p, "Slip", {x + 4.0f, 138.0f}, S::kAccent);
        loadBars_[i] = &VerticalBar(p, "Load", {x + 24.0f, 138.0f}, S::kText);
    }
    static constexpr const char* kInputs[4] = {"THR", "BRK", "STR", "HB"};
    for (int i = 0; i < 4; ++i) {
        // The rows lie at -84, -112, -140 and -168, in the same order as the inputs array in
        // Refresh.
        const float y = -84.0f - 28.0f * static_cast<float>(i);
        HudWidgets::Label(p, kInputs[i], kInputs[i], kTopLeft, {246.0f, y}, {56.0f, 26.0f}, S::kTextSmall,
                          TextAnchor::MiddleLeft);
        Image& track = HudWidgets::Shape(p, "Input", kTopLeft, {306.0f, y - 7.0f}, {138.0f, 12.0f},
                                         Image::Shape::Box, S::kTrack);
        Image& fill = HudWidgets::Shape(track.gameObject(), "Fill", kBottomLeft, {0.0f, 0.0f},
                                        {138.0f, 12.0f}, Image::Shape::Box, i == 1 ? S::kDanger : S::kAccent);
        fill.fillAmount = 0.0f;
        inputBars_[i] = &fill;
    }
    times_ = &HudWidgets::Label(p, "Times", "", kTopLeft, {16.0f, -204.0f}, {428.0f, 28.0f}, S::kTextSmall,
                                TextAnchor::MiddleLeft);
    // Refresh relies on there being exactly kHistory bars, so the list is emptied before it is
    // filled.
    graph_.clear();
    for (int i = 0; i < kHistory; ++i) {
        // Bars are 5 wide at a spacing of 7, which leaves a gap of 2 between frames.
        Image& bar = HudWidgets::Shape(p, "Frame", kBottomLeft, {16.0f + 7.0f * static_cast<float>(i), 14.0f},
                                       {5.0f, kGraphHeight}, Image::Shape::Box, S::kLabel);
        bar.fillMethod = Image::FillMethod::Vertical;
        bar.fillAmount = 0.0f;
        graph_.push_back(&bar);
    }
}

void DriverOverlay::Refresh() {
    // Tries again on every shown frame until a car exists, and once more if the one it had is
    // gone.
    if (!Car) Car = HudPlayerCar::Find();
    const float frameMs = engine::Time::unscaledDeltaTime() * 1000.0f;
    history_.push_back(frameMs);
    // Drops the oldest frame so that the history is never longer than the graph; otherwise the
    // unsigned subtraction below would wrap round.
    if (static_cast<int>(history_.size()) > kHistory) history_.erase(history_.begin());
    // Aligns the history to the right, with the newest frame in the last bar. With 60 bars and 10
    // frames, first would be 50 and the bars before it stay empty.
    const std::size_t first = graph_.size() - history_.size();
    for (std::size_t i = 0; i < graph_.size(); ++i) {
        if (!graph_[i]) continue;
        const float ms = i >= first ? history_[i - first] : 0.0f;
        graph_[i]->fillAmount = Clamp01(ms / kGraphFullMs);
        graph_[i]->color = ms > 17.5f ? S::kDanger : S::kLabel;
    }
    if (times_) {
        const double steps = clock_ ? clock_->lastStepsMs() : 0.0;
        const int count = clock_ ? clock_->lastStepCount() : 0;
        times_->text = fmt::format("FRAME {:.1f} ms   STEPS {:.2f} ms ({})", frameMs, steps, count);
    }
    // The frame graph and timings above need no car; everything below does.
    if (!Car) return;
    const Reading r = Read(*Car);
    if (headline_)
        headline_->text = fmt::format("{:.0f} km/h   GEAR {}   {:.0f} rpm", r.speedKmh,
                                      r.gear == 0  ? "N"
                                      : r.gear < 0 ? "R"
                                                   : std::to_string(r.gear),
                                      r.rpm);
    if (motion_)
        motion_->text = fmt::format("SLIDE {:+.1f}°   YAW {:+.0f}°/s", r.slideDegrees, r.yawDegreesPerSecond);
    for (int i = 0; i < 4; ++i) {
        if (slipBars_[i]) slipBars_[i]->fillAmount = r.slip[i];
        if (loadBars_[i]) loadBars_[i]->fillAmount = r.load[i];
    }
    // The steering bar takes the size of the angle only; its side is set separately through
    // fillFromEnd.
    const float inputs[4] = {r.throttle, r.brake, std::fabs(r.steer), r.handbrake};
    for (int i = 0; i < 4; ++i) {
        if (!inputBars_[i]) continue;
        inputBars_[i]->fillAmount = inputs[i];
        // Steering fills from the side it turns to.
        if (i == 2) inputBars_[i]->fillFromEnd = r.steer > 0.0f;
    }
}
