/*
 * Lets the player turn an on-screen wheel by dragging around its centre. The button's callbacks
 * mark the grip and its starting direction, Update adds up the turn since the previous frame or
 * lets the wheel run back to zero, and the axis getter scales the angle. Angles are in degrees,
 * positive anticlockwise.
 */
#include "car/input/SteerWheelControlUI.h"

#include <cmath>

#include "car/input/SchemeButtons.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"

void SteerWheelControlUI::Awake() {
    ControlUI::Awake();
    if (!SteerWheelButton) return;
    // The button holds these callbacks and may outlive the panel, so they check a Ref instead of
    // using a bare this.
    engine::Ref<SteerWheelControlUI> self(this);
    SteerWheelButton->PointerDown.push_back([self](const PointerEvent& e) {
        if (!self) return;
        self->WheelIsPressed = true;
        // Starting from the grip point keeps the wheel from jumping towards the finger on the
        // first Update.
        self->PrevTouchPos = self->SteerWheelButton->Center() - e.position;
    });
    SteerWheelButton->PointerUp.push_back([self](const PointerEvent&) {
        if (self) self->WheelIsPressed = false;
    });
}

float SteerWheelControlUI::TurnBetween(const engine::Vector2& from, const engine::Vector2& to) {
    const float lengths = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    // A pointer exactly on the centre has no direction; returning 0 also avoids dividing by zero.
    if (lengths < 1e-15f) return 0.0f;
    const float cosine = engine::Mathf::Clamp(glm::dot(from, to) / lengths, -1.0f, 1.0f);
    const float angle = std::acos(cosine) * engine::Mathf::Rad2Deg;
    // acos gives no sign, so the cross product supplies it: from (1, 0) to (0, 1) it is 1, giving
    // +90.
    return to.y * from.x - to.x * from.y < 0.0f ? -angle : angle;
}

// The left-most finger on a touch screen (the right hand is on the pedals), else the mouse.
engine::Vector2 SteerWheelControlUI::PointerPosition() const {
    using engine::Input;
    const auto& touches = Input::state().touches();
    if (engine::Application::isMobilePlatform() && !touches.empty()) {
        const engine::Touch* leftMost = &touches.front();
        for (const engine::Touch& t : touches)
            if (t.position.x < leftMost->position.x) leftMost = &t;
        return leftMost->position;
    }
    return Input::mousePosition();
}

void SteerWheelControlUI::Update() {
    if (WheelIsPressed && SteerWheelButton) {
        const engine::Vector2 delta = SteerWheelButton->Center() - PointerPosition();
        const float turn = TurnBetween(PrevTouchPos, delta);
        // Measuring frame by frame lets the total pass 180 degrees, which a single angle from the
        // grip point could not show.
        PrevTouchPos = delta;
        CurrentSteerAngle =
            engine::Mathf::Clamp(CurrentSteerAngle + turn, -MaxSteerWheelAngle, MaxSteerWheelAngle);
    } else {
        CurrentSteerAngle = engine::Mathf::MoveTowards(CurrentSteerAngle, 0.0f,
                                                       SteerWheelToDefaultSpeed * engine::Time::deltaTime());
    }
    if (SteerWheelButton)
        SteerWheelButton->transform().SetLocalRotation(
            glm::angleAxis(CurrentSteerAngle * engine::Mathf::Deg2Rad, engine::kVectorForward));
}

float SteerWheelControlUI::GetHorizontalAxis() {
    if (-DeadZone < CurrentSteerAngle && CurrentSteerAngle < DeadZone) return 0.0f;
    // Negated because a clockwise turn is a negative angle but must steer right. With a maximum of
    // 180, an angle of -90 gives 0.5.
    return -CurrentSteerAngle / MaxSteerWheelAngle;
}

float SteerWheelControlUI::GetVerticalAxis() {
    return PedalAxis(AccelerationButton, DecelerationButton);
}

bool SteerWheelControlUI::GetHandbrake() {
    return IsHeld(HandbrakeButton);
}

bool SteerWheelControlUI::ControlInUse() {
    // The scheme stays in use after letting go until the wheel is back at exactly 0, even inside
    // the dead zone.
    return CurrentSteerAngle != 0.0f || IsHeld(AccelerationButton) || IsHeld(DecelerationButton) ||
           IsHeld(HandbrakeButton);
}
