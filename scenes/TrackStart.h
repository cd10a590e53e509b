#pragma once
// A track scene opened on its own (kestova --scene TRACK --car ID) gets the player's car at the
// start of the road, on the first forward lane, facing down the road; the autopilot, when asked
// for, races that lane to the finish. The track's own start camera gives way to the car's chase
// camera. Runs after the scene is built, so the track's builder stays the road's alone.
namespace engine {
class Scene;
}

namespace kestova::scenes {

class TrackStart {
public:
    // Metres down the first forward lane where the car is put.
    static constexpr float kStartDistance = 6.0f;

    // Does nothing in a scene without a track, or one that has its player's car already.
    static void OnSceneLoaded(engine::Scene& scene);
};

}  // namespace kestova::scenes
