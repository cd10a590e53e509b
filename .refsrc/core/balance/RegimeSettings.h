#pragma once
// The handling assists of a driving regime and the cars that take part in it (every car of the
// game). The car definitions belong to the car layer: the list holds references by path, and
// get() on an entry needs the full CarPreset class.
#include <vector>

#include "engine/core/AssetReference.h"
#include "engine/core/ScriptableObject.h"

class CarPreset;

namespace GameBalance {

class RegimeSettings : public engine::ScriptableObject {
    ENGINE_ASSET(RegimeSettings)
public:
    std::vector<engine::AssetReference<CarPreset>> m_CarsForThisRegime;
    float m_SteerAngleChangeSpeed = 1.0f;     // degrees per second
    float m_MinSpeedForSteerHelp = 20.0f;     // km/h above which the assists work
    float m_HelpSteerPower = 0.8f;            // counter-steer per degree of slide
    float m_AngularVelocityHelpPower = 0.1f;  // yaw-rate push per degree of steering per second
    float m_MaxAngularVelocityHelpAngle = 90.0f;
    float m_AngularVelucityInMaxAngle = 0.5f;  // radians per second at full slide
    float m_AngularVelucityInMinAngle = 4.0f;  // radians per second with no slide

    const std::vector<engine::AssetReference<CarPreset>>& CarsForThisRegime() const {
        return m_CarsForThisRegime;
    }
    float SteerAngleChangeSpeed() const { return m_SteerAngleChangeSpeed; }
    float MinSpeedForSteerHelp() const { return m_MinSpeedForSteerHelp; }
    float HelpSteerPower() const { return m_HelpSteerPower; }
    float AngularVelocityHelpPower() const { return m_AngularVelocityHelpPower; }
    float MaxAngularVelocityHelpAngle() const { return m_MaxAngularVelocityHelpAngle; }
    float AngularVelucityInMaxAngle() const { return m_AngularVelucityInMaxAngle; }
    float AngularVelucityInMinAngle() const { return m_AngularVelucityInMinAngle; }

    void FromJson(const nlohmann::json& json) override;
};

}  // namespace GameBalance
