#pragma once
// Thunder over a rainy track: a looping thunder clip whose lightning flash is timed to the sound.
// The flash is the animation state machine's "Lightning" trigger (ThunderAnimation, on the sun,
// whose clip lights up the light's intensity and colour), fired each time the clip's playback
// passes TimeOfFlash: once per loop of the clip, at the same moment of the sound.
//
// When it starts and its source is set to play on its own, it takes the sound over: the source is
// stopped, then played from StartAudioAtTime, fading in from silence over FadeTime seconds to the
// volume the source had.
//
// A frame whose playback wraps round the clip's end covers two stretches, the end of one loop
// and the start of the next; a flash in either fires (a flash within a frame of the clip's end
// would otherwise be missed on every loop).
#include <string_view>

#include "core/BaseBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine

namespace Orrindale::Kestova {

class RainThunder : public Orrindale::BaseBehaviour {
    ENGINE_COMPONENT(RainThunder)
public:
    void CheckDependencies() override;
    static constexpr std::string_view LIGHTNING = "Lightning";

    engine::Ref<engine::Animator> ThunderAnimation;
    engine::Ref<engine::AudioSource> ThunderAudio;
    float TimeOfFlash = 0.0f;       // seconds into the clip
    float StartAudioAtTime = 0.0f;  // seconds
    float FadeTime = 2.0f;          // seconds

    // Working values.
    float Volume = 1.0f;
    float FadeTimer = -1.0f;
    float PlayTime = 0.0f;

    // Flashes fired so far (for the scene's own checks and the tests).
    int Flashes() const { return flashes_; }

    void Start() override;
    void Update() override;

private:
    void Flash();

    int flashes_ = 0;
};

}  // namespace Orrindale::Kestova
