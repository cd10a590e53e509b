#pragma once
// The traffic of a track scene: the pool and randomizer object ("Traffic", its definitions' template
// cars below it, never awake) and the spawner ("Spawning", inactive until the race hands it the
// player's car). Traffic cars are dressed here as the game shows them: tag "Car", the body resting
// on its wheels clear of the road, a close-overtake zone around it, a quiet engine hum, and an
// engine-smoke object the effects show after a crash.
#include "scenes/track/TrackDefinition.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace Orrindale::Kestova {
class Spawning;
class Track;
class TrafficCar;
}  // namespace Orrindale::Kestova

namespace kestova::scenes {

class TrafficBuilder {
public:
    static constexpr const char* kTrafficObject = "Traffic";
    static constexpr const char* kSpawnerObject = "Spawning";
    static constexpr const char* kCloseZoneObject = "CloseZone";
    static constexpr const char* kHumObject = "Hum";
    // The close zones' physics layer: it meets cars only, never the road, the land or another zone.
    static constexpr int kCloseZoneLayer = 12;
    // How far the zone reaches beyond the body, sideways and at each end, metres.
    static constexpr float kZoneSide = 1.2f;
    static constexpr float kZoneEnd = 1.5f;
    static constexpr float kHumVolume = 0.25f;

    // The spawner of the track's traffic, or null for a track without any (or whose traffic
    // assets do not load, logged).
    static Orrindale::Kestova::Spawning* Build(const TrackDefinition& definition,
                                               Orrindale::Kestova::Track& track);
    // One definition's template car below `holder`.
    static engine::GameObject* MakeTemplate(Orrindale::Kestova::TrafficCar& config,
                                            engine::Transform& holder);
};

}  // namespace kestova::scenes
