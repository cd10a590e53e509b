#pragma once
// Lets animation events play interface sounds: an event "PlaySound" with the sound's name as its
// argument ("Click", "WhooshIn", "WhooshOut", "Tick") plays it through the interface sound player.
#include <memory>
#include <string>

#include "engine/anim/AnimationEvents.h"
#include "engine/core/Component.h"

namespace engine {
class AudioClip;
}

namespace Orrindale::Kestova {

class PlayUISoundFromAnimator : public engine::Component {
    ENGINE_COMPONENT(PlayUISoundFromAnimator)
public:
    void PlaySound(const std::shared_ptr<engine::AudioClip>& clip);
    // The animation event: the argument names the sound; an unknown name logs a warning.
    void PlaySoundNamed(const engine::AnimationEventArgument& argument);

private:
    static inline const bool events_ = engine::AnimationEvents::Register<PlayUISoundFromAnimator>(
        "PlaySound", &PlayUISoundFromAnimator::PlaySoundNamed);
};

}  // namespace Orrindale::Kestova
