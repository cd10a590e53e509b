/*
 * Derives a button's state from a few flags and fades the target graphic's tint towards that
 * state's colour. The pointer calls change flags and may run the click list; the tint follows at
 * the next Update.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Button::IsInteractable() const {
    return interactable && CanvasGroup::IsInteractable(gameObject());
}

Button::State Button::state() const {
    // The order of the tests is the priority: a selected button that is held down shows Pressed.
    if (!IsInteractable()) return State::Disabled;
    if (pressers_ > 0) return State::Pressed;
    if (selected_) return State::Selected;
    if (hovered_) return State::Highlighted;
    return State::Normal;
}

Color Button::Target() const {
    switch (state()) {
        case State::Normal:
            return colors.normal;
        case State::Highlighted:
            return colors.highlighted;
        case State::Pressed:
            return colors.pressed;
        case State::Selected:
            return colors.selected;
        case State::Disabled:
            return colors.disabled;
    }
    return colors.normal;
}

void Button::PointerUp(bool click) {
    // OnDisable may have zeroed the count while a pointer was still down, so its late release must
    // not take it below zero.
    pressers_ = std::max(0, pressers_ - 1);
    if (click && IsInteractable()) Press();
}

void Button::Press() {
    if (!IsInteractable() || !isActiveAndEnabled()) return;
    onClick.Invoke();
}

void Button::Awake() {
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
    shown_ = from_ = to_ = Target();
    if (targetGraphic) targetGraphic->tint = shown_;
}

void Button::Update() {
    const Color target = Target();
    if (target != to_) {
        // Starting from the colour now shown keeps a fade that is interrupted halfway from
        // jumping.
        from_ = shown_;
        to_ = target;
        fade_ = 0.0f;
    }
    if (fade_ < 1.0f) {
        // A duration of zero finishes at once and avoids the division.
        fade_ = colors.fadeDuration > 0.0f
                    ? std::min(1.0f, fade_ + Time::unscaledDeltaTime() / colors.fadeDuration)
                    : 1.0f;
        shown_ = from_ + (to_ - from_) * fade_;
    }
    if (targetGraphic) targetGraphic->tint = shown_;
}

void Button::OnDisable() {
    hovered_ = false;
    pressers_ = 0;
}

}  // namespace engine
