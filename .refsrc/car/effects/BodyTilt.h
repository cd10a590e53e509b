#pragma once
// Rolls the visible body into a slide: by the slide angle (more when the car slides backwards),
// growing with speed up to MaxTiltOnSpeed and never beyond ±MaxAngle. Standing cars do not roll.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class CarController;

class BodyTilt : public engine::Component {
    ENGINE_COMPONENT(BodyTilt)
public:
    engine::Ref<engine::GameObject> Body;
    float MaxAngle = 10.0f;  // degrees
    float AngleVelocityMultiplayer = 0.2f;
    float RearAngleVelocityMultiplayer = 0.4f;
    float MaxTiltOnSpeed = 60.0f;  // km/h
    engine::Ref<CarController> Car;
    float Angle = 0.0f;  // degrees, the current roll

protected:
    void Awake() override;
    void Update() override;
};
