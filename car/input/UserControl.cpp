/*
 * Feeds one car per frame from the first active source: scripted input, then the on-screen control
 * in use, then the input axes and buttons. Awake finds the car on the same object, and Start hooks
 * the route finish, which enables the automatic driver if there is one and disables this
 * component.
 */
#include "car/input/UserControl.h"

#include "car/handling/CarController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

IUserControl* UserControl::CurrentUIControl() {
    return engine::FindService<IUserControl>();
}

void UserControl::Awake() {
    ControlledCar = gameObject().GetComponent<CarController>();
}

void UserControl::Start() {
    if (!ControlledCar) return;
    // The callback stays in the car's list, so it holds a Ref and tests it in case this component
    // is gone by then.
    engine::Ref<UserControl> self(this);
    ControlledCar->RouteFinishAction.push_back([self] {
        if (self) self->OnFinishRace();
    });
}

void UserControl::Update() {
    if (!ControlledCar) return;
    using engine::Input;
    const engine::DriverInput& script = Input::driver();
    if (script.active) {
        ControlledCar->UpdateControls(script.steer, script.throttle, script.brake, script.handbrake);
        return;
    }
    if (IUserControl* ui = CurrentUIControl(); ui != nullptr && ui->ControlInUse()) {
        ControlledCar->UpdateControls(ui->GetHorizontalAxis(), ui->GetVerticalAxis(), false,
                                      ui->GetHandbrake());
        return;
    }
    ControlledCar->UpdateControls(Input::GetAxis("Horizontal"), Input::GetAxis("Vertical"),
                                  Input::GetButton("Fire1"), Input::GetButton("Jump"));
}

void UserControl::OnFinishRace() {
    if (AutomaticDriver) AutomaticDriver->SetEnabled(true);
    SetEnabled(false);
}
