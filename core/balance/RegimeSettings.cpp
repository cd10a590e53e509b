#include "core/balance/RegimeSettings.h"

#include "engine/core/JsonFields.h"

namespace GameBalance {

void RegimeSettings::FromJson(const nlohmann::json& json) {
    // Cars that fail to load are reported by Resources and left out of the list.
    engine::ReadField(json, "m_CarsForThisRegime", m_CarsForThisRegime);
    engine::ReadField(json, "m_SteerAngleChangeSpeed", m_SteerAngleChangeSpeed);
    engine::ReadField(json, "m_MinSpeedForSteerHelp", m_MinSpeedForSteerHelp);
    engine::ReadField(json, "m_HelpSteerPower", m_HelpSteerPower);
    engine::ReadField(json, "m_AngularVelocityHelpPower", m_AngularVelocityHelpPower);
    engine::ReadField(json, "m_MaxAngularVelocityHelpAngle", m_MaxAngularVelocityHelpAngle);
    engine::ReadField(json, "m_AngularVelucityInMaxAngle", m_AngularVelucityInMaxAngle);
    engine::ReadField(json, "m_AngularVelucityInMinAngle", m_AngularVelucityInMinAngle);
}

}  // namespace GameBalance
