#pragma once
// The input component on a car: once per frame it reads the active source and feeds the car's
// four driver inputs. A recorded input script overrides everything; otherwise an on-screen scheme
// that is in use wins over the keyboard.
#include "car/input/IUserControl.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CarController;

class UserControl : public engine::Component {
    ENGINE_COMPONENT(UserControl)
public:
    engine::Ref<CarController> ControlledCar;
    // The component that drives the car once the race is over (base behaviour only).
    engine::Ref<engine::Component> AutomaticDriver;

    // The on-screen scheme active now, or null: the IUserControl service, which the panel that
    // matches the player's option provides (ControlUI).
    static IUserControl* CurrentUIControl();

    void Awake() override;
    void Start() override;
    void Update() override;

    // Hands the car to the automatic driver and stops reading input.
    virtual void OnFinishRace();

    // How fast the arrow keys may turn the steering (share of full lock per second) at a speed:
    // as fast as the keys' axis up to 90 km/h, ever more gently above it, 1.5 at 180 km/h and on,
    // so that a tap at speed is not a full-lock swerve. Letting go, and turning the other way,
    // start at once.
    static float KeyboardSteerRate(float kmh);

private:
    float keyboardSteer_ = 0.0f;
};
