/*
 * Passes the enable and disable callbacks on to optional handlers, skipping unset ones.
 */
#include "ui/base/Window.h"

namespace Orrindale::Kestova {

void Window::OnEnable() {
    if (OnEnableAction) OnEnableAction();
}

void Window::OnDisable() {
    if (OnDisableAction) OnDisableAction();
}

void Window::Awake() {
    BaseBehaviour::Awake();
}

}  // namespace Orrindale::Kestova
