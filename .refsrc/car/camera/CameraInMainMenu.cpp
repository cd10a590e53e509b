/*
 * Moves the menu camera between its remembered resting pose and the showroom pose, and turns it by
 * dragging on the car selection screen. SetCarSelectMenu starts one routine for the pose and one
 * for the blur, and Update takes no drags until both have ended. AwakeSingleton has to run first,
 * because it records the pose and blur that leaving the screen returns to.
 */
#include "car/camera/CameraInMainMenu.h"

#include "car/camera/PointerOverUi.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

using engine::Input;
using engine::Quat;

namespace {
// A turn this small counts as arrived; lerping the rest would never quite end.
constexpr float kArrivedDegrees = 0.05f;
}  // namespace

void CameraInMainMenu::AwakeSingleton() {
    DefaultPosition = transform().position();
    DefaultRotation = transform().rotation();
    if (CameraBlur) DefaultBlurSpread = CameraBlur->spread;
}

void CameraInMainMenu::SetCarSelectMenu(bool value) {
    // Both old routines stop first, or a quick change of screen would leave two of them pulling
    // toward different targets.
    StopRoutine(move_);
    StopRoutine(blur_);
    InCarSelectMenu = value;
    ClickInEmptyPlace = false;
    if (value && PositionInSelectCarMenu) {
        const engine::Transform& pose = PositionInSelectCarMenu->transform();
        move_ = StartRoutine(MoveTo(pose.position(), pose.rotation()));
    } else if (!value) {
        move_ = StartRoutine(MoveTo(DefaultPosition, DefaultRotation));
    }
    if (CameraBlur) blur_ = StartRoutine(FadeBlur(value ? 0.0f : DefaultBlurSpread));
}

engine::Routine CameraInMainMenu::MoveTo(engine::Vector3 position, engine::Quaternion rotation) {
    for (;;) {
        float dt = engine::Time::deltaTime();
        engine::Transform& t = transform();
        t.SetPosition(engine::Vec::MoveTowards(t.position(), position, ChangePositionSpeed * dt));
        // The share applies to the turn still left, so the motion slows down near the end: at 5
        // per second, a 0.02 s frame closes a tenth of it.
        t.SetRotation(Quat::Slerp(t.rotation(), rotation, ChangeRotationLerpSpeed * dt));
        // The exact position test relies on MoveTowards landing on the target itself; the rotation
        // only gets close, so it is set outright once within the limit.
        if (t.position() == position && Quat::Angle(t.rotation(), rotation) < kArrivedDegrees) {
            t.SetRotation(rotation);
            co_return;
        }
        co_await engine::NextFrame();
    }
}

engine::Routine CameraInMainMenu::FadeBlur(float target) {
    while (CameraBlur && CameraBlur->spread != target) {
        CameraBlur->spread = engine::Mathf::MoveTowards(CameraBlur->spread, target,
                                                        ChangeBlurSpeed * engine::Time::deltaTime());
        // Ends in the frame that reaches the target, so TransitionRunning does not hold up
        // dragging for another frame.
        if (CameraBlur->spread == target) break;
        co_await engine::NextFrame();
    }
}

void CameraInMainMenu::Update() {
    engine::Vector2 pointer = Input::mousePosition();
    bool singleTouch = Input::touchCount() == 1;
    if (singleTouch) pointer = Input::GetTouch(0).position;
    if (InCarSelectMenu && !TransitionRunning()) {
        bool pressed = Input::GetMouseButtonDown(0) ||
                       (singleTouch && Input::GetTouch(0).phase == engine::TouchPhase::Began);
        if (pressed) {
            // Starting from the press point makes the first movement 0, so a finger landing far
            // from the last pointer position causes no jump.
            PrevMousePos = pointer;
            ClickInEmptyPlace = !PointerOverUi::At(pointer);
        }
        bool held = Input::GetMouseButton(0) ||
                    (singleTouch && Input::GetTouch(0).phase != engine::TouchPhase::Ended &&
                     Input::GetTouch(0).phase != engine::TouchPhase::Canceled);
        if (!held) ClickInEmptyPlace = false;

        float dt = engine::Time::deltaTime();
        // The drag sets a speed, not an angle: 4 pixels in this frame ask for 20 degrees per
        // second. With a sensitivity of 5 the speed changes by at most 5 per second while dragging
        // and 25 per second while slowing to 0 after release.
        float target = ClickInEmptyPlace ? (pointer.x - PrevMousePos.x) * 5.0f : 0.0f;
        float rate = dt * RotateSensitivityInMenu * (ClickInEmptyPlace ? 1.0f : 5.0f);
        CurrentSpeedRotate = engine::Mathf::MoveTowards(CurrentSpeedRotate, target, rate);
        transform().Rotate({0.0f, CurrentSpeedRotate * dt, 0.0f}, true);
    }
    PrevMousePos = pointer;
}
