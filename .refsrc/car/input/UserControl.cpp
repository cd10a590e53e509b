/*
 * Chooses one source of driver input per frame and passes steering, throttle, brake and handbrake
 * to the car in a single UpdateControls call. Awake finds the car, Start hooks its finish event,
 * and Update runs until OnFinishRace disables the component. Only key steering carries state
 * between frames, in keyboardSteer_.
 */
#include "car/input/UserControl.h"

#include "car/handling/CarController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kStickAtRest = 0.2f;  // the left stick's dead zone
}

IUserControl* UserControl::CurrentUIControl() {
    return engine::FindService<IUserControl>();
}

void UserControl::Awake() {
    ControlledCar = gameObject().GetComponent<CarController>();
}

void UserControl::Start() {
    if (!ControlledCar) return;
    engine::Ref<UserControl> self(this);
    // The callback stays in the car's list, so it tests its reference before calling back.
    ControlledCar->RouteFinishAction.push_back([self] {
        if (self) self->OnFinishRace();
    });
}

void UserControl::Update() {
    if (!ControlledCar) return;
    using engine::Input;
    const engine::DriverInput& script = Input::driver();
    // Both early returns leave keyboardSteer_ as it was, so key steering later resumes from that
    // value.
    if (script.active) {
        ControlledCar->UpdateControls(script.steer, script.throttle, script.brake, script.handbrake);
        return;
    }
    if (IUserControl* ui = CurrentUIControl(); ui != nullptr && ui->ControlInUse()) {
        ControlledCar->UpdateControls(ui->GetHorizontalAxis(), ui->GetVerticalAxis(), false,
                                      ui->GetHandbrake());
        return;
    }
    float horizontal = Input::GetAxis("Horizontal");
    if (std::fabs(Input::state().PadAxisValue(engine::PadAxis::LeftX)) < kStickAtRest) {
        // The arrow keys, limited by the speed; a stick steers as it stands.
        if (horizontal * keyboardSteer_ < 0.0f) keyboardSteer_ = 0.0f;  // the other way starts from straight
        // A smaller or equal input applies at once, so releasing the keys straightens the wheels
        // without a ramp.
        if (std::fabs(horizontal) <= std::fabs(keyboardSteer_)) {
            keyboardSteer_ = horizontal;
        } else {
            const float step = KeyboardSteerRate(ControlledCar->SpeedInHour()) * engine::Time::deltaTime();
            keyboardSteer_ += std::clamp(horizontal - keyboardSteer_, -step, step);
        }
        horizontal = keyboardSteer_;
    } else {
        // Following the stick here lets the keys take over from the current steering without a
        // jump.
        keyboardSteer_ = horizontal;
    }
    ControlledCar->UpdateControls(horizontal, Input::GetAxis("Vertical"), Input::GetButton("Fire1"),
                                  Input::GetButton("Jump"));
}

float UserControl::KeyboardSteerRate(float kmh) {
    constexpr float kAxisRate = 4.0f;  // the "Horizontal" keys' own sensitivity
    constexpr float kFastestKmh = 90.0f, kSlowestKmh = 180.0f, kSlowestRate = 1.5f;
    // At 135 km/h t is 0.5, giving 4 - 2.5 * 0.5 = 2.75 per second.
    const float t = std::clamp((kmh - kFastestKmh) / (kSlowestKmh - kFastestKmh), 0.0f, 1.0f);
    return kAxisRate + (kSlowestRate - kAxisRate) * t;
}

void UserControl::OnFinishRace() {
    if (AutomaticDriver) AutomaticDriver->SetEnabled(true);
    SetEnabled(false);
}
