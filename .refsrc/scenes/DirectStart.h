#pragma once
// What a scene opened on its own (kestova --scene NAME) is started with, in place of the menus'
// choices: the player's car, whether it drives itself, and a look at a track's road from a given
// distance along it. The executable fills in the engine's copy before loading the scene; the scene
// builders read it when they place the player's car. A new engine starts with the defaults.
#include <optional>

namespace kestova::scenes {

struct DirectStart {
    int carId = 0;  // 0: the catalogue's default car
    bool autopilot = false;
    // Track scenes: a camera at chase height over the road this far along it (metres), in front
    // of every other camera.
    std::optional<float> cameraAt;
    // Track scenes get the race HUD and pause menu; off only to measure what they cost.
    bool hud = true;

    // The current engine's.
    static DirectStart& Current();
};

}  // namespace kestova::scenes
