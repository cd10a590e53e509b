#include "road/weather/RainThunder.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"

namespace Orrindale::Kestova {

void RainThunder::CheckDependencies() {
    IsAssigned(ThunderAnimation, "ThunderAnimation");
    IsAssigned(ThunderAudio, "ThunderAudio");
}

void RainThunder::Start() {
    // Taken over in Start rather than when created: by then every source has woken and started
    // itself, and its own start would restart the clip from 0 after ours.
    if (!ThunderAudio || !ThunderAudio->playOnAwake()) return;
    ThunderAudio->Stop();
    Volume = ThunderAudio->volume();
    ThunderAudio->SetVolume(0.0f);
    ThunderAudio->SetTime(StartAudioAtTime);
    ThunderAudio->Play();
    PlayTime = StartAudioAtTime;
    FadeTimer = FadeTime;
}

void RainThunder::Update() {
    if (!ThunderAudio) return;
    if (FadeTimer > 0.0f) {
        FadeTimer -= engine::Time::deltaTime();
        const float share = FadeTime > 0.0f ? std::clamp(1.0f - FadeTimer / FadeTime, 0.0f, 1.0f) : 1.0f;
        ThunderAudio->SetVolume(Volume * share);
    }
    if (!ThunderAudio->isPlaying() || !ThunderAudio->clip()) return;
    const float now = ThunderAudio->time();
    bool flash = false;
    if (now < PlayTime) {
        // Wrapped: the stretch from the last frame to the clip's end belongs to the loop just
        // finished; what follows is measured from the new loop's start.
        flash = PlayTime < TimeOfFlash && TimeOfFlash <= ThunderAudio->clip()->length();
        PlayTime -= ThunderAudio->clip()->length();
    }
    if (PlayTime < TimeOfFlash && TimeOfFlash <= now) flash = true;
    if (flash) Flash();
    PlayTime = now;
}

void RainThunder::Flash() {
    ++flashes_;
    if (ThunderAnimation) ThunderAnimation->SetTrigger(LIGHTNING);
}

}  // namespace Orrindale::Kestova
