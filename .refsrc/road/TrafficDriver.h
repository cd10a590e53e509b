#pragma once
// Drives one traffic car along its lane. Once per frame it tracks where along the lane the car is
// (a point that settles a short way behind the car and follows it); once per physics step it
// looks two points ahead along the lane, slows for speed limits and for bends (the further the
// look-ahead swings off the nose, the slower), steers towards the look-ahead and backs out when it
// has been stuck against something. Any contact at all, the road's included, stops it for good:
// it brakes to a standstill and waits for the spawner to take it away.
#include <cstdint>

#include "car/AiConfig.h"
#include "core/BaseBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "road/TrackPosition.h"

class CarController;
namespace engine {
struct Collision;
}

namespace Orrindale::Kestova {
class Track;
}

namespace Orrindale::Kestova::AI {

class TrafficDriver : public Orrindale::BaseBehaviour {
    ENGINE_COMPONENT(TrafficDriver)
public:
    engine::Ref<Track> track;
    bool opposite = false;
    std::uint8_t lane = 1;
    engine::Ref<::CarController> controller;
    ::AiConfig AiConfig;
    float maxAllowedSpeed = 0.0f;
    float minAllowedSpeed = 0.0f;
    float horizontal = 0.0f;
    float vertical = 0.0f;
    bool brake = false;
    bool reverse = false;
    float reverseTimer = 0.0f;
    float prevSpeed = 0.0f;  // reference of the stuck test; never changes
    float angleToTarget = 0.0f;
    float desiredSpeed = 0.0f;
    float deltaSpeed = 0.0f;
    float accelBrakeSensitivity = 0.0f;
    engine::Vector3 localTarget{0.0f};
    float targetAngle = 0.0f;
    bool onSpeedLimit = false;
    float aheadMaxSpeed = 0.0f;
    engine::Vector3 targetPoint{0.0f};
    TrackPosition targetPoint1;
    TrackPosition targetPoint2;
    TrackPosition position;
    engine::Vector3 delta{0.0f};
    float dotDelta = 0.0f;
    float dotMax = 0.0f;
    float distance = 0.0f;
    float laneLength = 0.0f;
    bool inCollision = false;

    using Orrindale::BaseBehaviour::Init;
    // Places the driver on its lane at `laneDistance` and activates the car.
    void Init(Track& road, ::CarController& car, float laneDistance, std::uint8_t laneNumber, bool against);
    void SetAiConfig(const ::AiConfig& config) { AiConfig = config; }
    void PoolReset() { inCollision = false; }

    float RoadLength() const;
    float RoadProgress() const { return opposite ? 1.0f - position.totalProgress : position.totalProgress; }
    TrackPosition Position() const { return position; }

    // Before the cars in every physics step, so a car runs on this step's inputs.
    static constexpr int kExecutionOrder = -10;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;

    // The two halves of the work, for the hooks above and for tests that step them alone.
    void TrackLane();
    void Drive(float dt);

private:
    void OnCarCollision(::CarController& car, const engine::Collision& contact);
    // The lane position at a lane distance, carried on straight past the lane's ends.
    void LanePosition(float laneDistance, TrackPosition& out);
    void Reverse(float dt);
    engine::Ref<::CarController> listening_;  // the car whose contacts we hear
};

}  // namespace Orrindale::Kestova::AI
