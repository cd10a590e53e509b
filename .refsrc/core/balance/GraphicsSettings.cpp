/*
 * Loads the graphics values and picks the frame-rate target for the running platform.
 */
#include "core/balance/GraphicsSettings.h"

#include "engine/core/Application.h"
#include "engine/core/JsonFields.h"

namespace GameBalance {

int GraphicsSettings::TargetFPS() const {
    // The platform is asked on each call, so no choice is stored.
    return engine::Application::isMobilePlatform() ? m_TargetFPSMobile : m_TargetFPSStandalone;
}

void GraphicsSettings::FromJson(const nlohmann::json& json) {
    engine::ReadInteger(json, "m_TargetFPSStandalone", m_TargetFPSStandalone, 1, kMaxTargetFPS);
    engine::ReadInteger(json, "m_TargetFPSMobile", m_TargetFPSMobile, 1, kMaxTargetFPS);
    // Negative offsets are within the limits too.
    engine::ReadNumber(json, "m_TrailOffsetY", m_TrailOffsetY, -10.0f, 10.0f);
}

}  // namespace GameBalance
