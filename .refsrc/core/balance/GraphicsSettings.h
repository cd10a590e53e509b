#pragma once
// Frame-rate targets and the height of skid trails.
#include <nlohmann/json_fwd.hpp>

namespace GameBalance {

class GraphicsSettings {
public:
    static constexpr int kMaxTargetFPS = 1000;  // the frame-rate fields read 1 to this
    int m_TargetFPSStandalone = 60;
    int m_TargetFPSMobile = 60;
    float m_TrailOffsetY = 0.05f;  // metres above the ground

    // The mobile value on mobile platforms, else the standalone one.
    int TargetFPS() const;
    int TargetFPSStandalone() const { return m_TargetFPSStandalone; }
    int TargetFPSMobile() const { return m_TargetFPSMobile; }
    float TrailOffsetY() const { return m_TrailOffsetY; }

    void FromJson(const nlohmann::json& json);
};

}  // namespace GameBalance
