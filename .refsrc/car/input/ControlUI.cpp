/*
 * Shows the panel whose type matches the stored option and makes it the current input scheme.
 */
#include "car/input/ControlUI.h"

#include "car/input/GameOptions.h"
#include "car/input/UserControl.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

void ControlUI::Awake() {
    SetExecutionOrder(kExecutionOrder);
    GameOptions::OnControlChanged().AddListener(this, &ControlUI::HandleControlType);
    // The event reports only later changes, so the stored choice is applied here once.
    HandleControlType(GameOptions::CurrentControl());
}

void ControlUI::HandleControlType(ControlType type) {
    const bool mine = type == ShowControlType;
    gameObject().SetActive(mine);
    // A panel that stops matching withdraws nothing; the newly matching one provides itself
    // instead.
    if (mine) engine::Engine::Current().Services().Provide<IUserControl>(*this, this);
}

void ControlUI::OnEnable() {
    // Hiding the panel here does not undo its registration as the input scheme.
    if (ShowOnlyOnMobile && !engine::Application::isMobilePlatform()) gameObject().SetActive(false);
}

void ControlUI::OnDestroy() {
    GameOptions::OnControlChanged().RemoveListener(this, &ControlUI::HandleControlType);
    // The input component must never read a panel that is gone (a newer panel stays).
    engine::Engine::Current().Services().Withdraw<IUserControl>(*this);
}
