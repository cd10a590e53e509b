#pragma once
// The ears of the scene, usually on the camera. 3D sources are attenuated by their distance to
// the active listener and panned by where they sit to its left or right. One listener is meant to
// be enabled at a time; with several, the first one enabled hears and a warning is logged once.
// With none, the ears sit at the world origin facing +z.
//
// Pause and volume are global, as the game's pause menu and options expect: SetPause(true) holds
// every source (their time stands still) except those marked to ignore the listener pause.
#include "engine/core/Component.h"
#include "engine/core/EnabledListEntry.h"
#include "engine/math/Types.h"

namespace engine {

class AudioListener : public Component {
    ENGINE_COMPONENT(AudioListener)
public:
    void OnEnable() override;
    void OnDisable() override;

    static void SetPause(bool paused);
    static bool pause();
    static void SetVolume(float volume);  // 0..1, on the final mix
    static float volume();

    // The listener that hears now, or null.
    static AudioListener* active();

private:
    EnabledListEntry<AudioListener> entry_;
};

}  // namespace engine
