/*
 * Connects animation events to the interface sound player: PlaySoundNamed turns the event's text
 * into a clip through UISounds, and PlaySound passes that clip to SoundControllerInUI.
 */
#include "ui/base/PlayUISoundFromAnimator.h"

#include "engine/core/Log.h"
#include "ui/base/SoundControllerInUI.h"
#include "ui/base/UISounds.h"

namespace Orrindale::Kestova {

void PlayUISoundFromAnimator::PlaySound(const std::shared_ptr<engine::AudioClip>& clip) {
    SoundControllerInUI::PlayAudioClip(clip);
}

void PlayUISoundFromAnimator::PlaySoundNamed(const engine::AnimationEventArgument& argument) {
    const std::shared_ptr<engine::AudioClip>& clip = UISounds::Find(argument.text);
    // An unknown name ends here, so no empty clip is passed on.
    if (!clip) {
        engine::Log::Warning("PlaySound: no interface sound \"" + argument.text + "\".");
        return;
    }
    PlaySound(clip);
}

}  // namespace Orrindale::Kestova
