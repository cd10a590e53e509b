/*
 * Shows and hides a window through one coroutine at a time, whose handle is kept in routine_. Open
 * and Close stop the running one before starting their own, so reopening a window that is still
 * hiding cancels its deactivation. Show and Hide clear the handle as they finish.
 */
#include "ui/base/WindowWithShowHideAnimators.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "ui/base/ResetTriggerState.h"
#include "ui/base/SoundControllerInUI.h"
#include "ui/base/SwitchBoolState.h"

namespace Orrindale::Kestova {

namespace {
// The windows' state machines use these; controllers name them by type.
[[maybe_unused]] const bool kStatesRegistered = ResetTriggerState::Register() && SwitchBoolState::Register();
}  // namespace

engine::Animator* WindowWithShowHideAnimators::Animator() {
    if (!animatorLooked_) {
        // Set even when the lookup finds nothing, so a window without an animator is not searched
        // again.
        animatorLooked_ = true;
        animator_ = gameObject().GetComponent<engine::Animator>();
    }
    return animator_.get();
}

void WindowWithShowHideAnimators::StopRunning() {
    if (routine_.running()) StopRoutine(routine_);
    routine_ = engine::RoutineHandle();
}

void WindowWithShowHideAnimators::Open() {
    // The object has to be active before the routine starts, as nothing runs on an inactive one.
    gameObject().SetActive(true);
    StopRunning();
    routine_ = StartRoutine(Show());
}

void WindowWithShowHideAnimators::Close() {
    StopRunning();
    if (!gameObject().activeInHierarchy()) {
        // Nothing runs on an inactive object; it is already as a finished hide leaves it.
        gameObject().SetActive(false);
        return;
    }
    routine_ = StartRoutine(Hide());
}

engine::Routine WindowWithShowHideAnimators::Show() {
    if (!isInitialized_) {
        co_await engine::WaitForSecondsRealtime(DellayFirstShow);
        // Set only after the wait, so a first show cancelled by Close waits again next time.
        isInitialized_ = true;
    }
    if (engine::Animator* animator = Animator()) animator->SetTrigger("Show");
    SoundControllerInUI::PlayAudioClip(ShowClip);
    routine_ = engine::RoutineHandle();
}

engine::Routine WindowWithShowHideAnimators::Hide() {
    SoundControllerInUI::PlayAudioClip(HideClip);
    if (engine::Animator* animator = Animator()) animator->SetTrigger("Hide");
    co_await engine::WaitForSecondsRealtime(DellayToDesableGO);
    // Cleared before the deactivation, so a handler run by it, such as OnDisableAction, finds no
    // animation under way.
    routine_ = engine::RoutineHandle();
    gameObject().SetActive(false);
}

}  // namespace Orrindale::Kestova
