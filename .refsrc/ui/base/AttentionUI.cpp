/*
 * Polls input every frame and, on a touch or left press, swaps the splash for the next scene's
 * loading.
 */
#include "ui/base/AttentionUI.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "ui/base/LoadingScreenUI.h"
#include "ui/base/SoundControllerInUI.h"

namespace Orrindale::Kestova {

void AttentionUI::Update() {
    if (engine::Input::touchCount() == 0 && !engine::Input::GetMouseButtonDown(0)) return;
    // The calls below still read this object's fields, so the removal must not take effect until
    // later.
    engine::GameObject::Destroy(*this);
    SoundControllerInUI::PlayAudioClip(ClickClip);
    LoadingScreenUI::LoadScene(NextSceneName);
}

}  // namespace Orrindale::Kestova
