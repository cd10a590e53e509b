/*
 * Loads the car list and the steering assists from JSON. DriftRegimeSettings runs this same method
 * before reading its own fields, so a key added here is read for drift regimes as well.
 */
#include "core/balance/RegimeSettings.h"

#include "engine/core/JsonFields.h"

namespace GameBalance {

void RegimeSettings::FromJson(const nlohmann::json& json) {
    // Cars that fail to load are reported by Resources and left out of the list.
    engine::ReadField(json, "m_CarsForThisRegime", m_CarsForThisRegime);
    engine::ReadNumber(json, "m_SteerAngleChangeSpeed", m_SteerAngleChangeSpeed, 0.0f, 10000.0f);
    engine::ReadNumber(json, "m_MinSpeedForSteerHelp", m_MinSpeedForSteerHelp, 0.0f, 500.0f);
    engine::ReadNumber(json, "m_HelpSteerPower", m_HelpSteerPower, 0.0f, 100.0f);
    engine::ReadNumber(json, "m_AngularVelocityHelpPower", m_AngularVelocityHelpPower, 0.0f, 100.0f);
    engine::ReadNumber(json, "m_MaxAngularVelocityHelpAngle", m_MaxAngularVelocityHelpAngle, 0.0f, 180.0f);
    // "Velucity" is spelled this way in the key too; code and data must change together.
    engine::ReadNumber(json, "m_AngularVelucityInMaxAngle", m_AngularVelucityInMaxAngle, 0.0f, 100.0f);
    engine::ReadNumber(json, "m_AngularVelucityInMinAngle", m_AngularVelucityInMinAngle, 0.0f, 100.0f);
}

}  // namespace GameBalance
