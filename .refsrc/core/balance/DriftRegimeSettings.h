#pragma once
// The drift regime: the assists of RegimeSettings plus the rules of drift scoring.
#include "core/balance/DriftDifficultySettings.h"
#include "core/balance/MultiplierSettings.h"
#include "core/balance/RegimeSettings.h"
#include "engine/core/AssetReference.h"

namespace GameBalance {

class DriftRegimeSettings : public RegimeSettings {
    ENGINE_ASSET(DriftRegimeSettings)
public:
    float m_WaitDriftTime = 1.0f;  // seconds a slide must last before it counts
    float m_MinAngle = 10.0f;      // degrees
    float m_MaxAngle = 90.0f;      // degrees; also the angle of full score rate
    float m_MinSpeed = 20.0f;      // km/h
    float m_ScorePerMeter = 100.0f;
    int m_MaxMultiplier = 5;
    engine::AssetReference<GameBalance::MultiplierSettings> m_DefaultMultiplierSettings;
    engine::AssetReference<GameBalance::DriftDifficultySettings> m_DefaultDriftDifficultySettings;

    float WaitDriftTime() const { return m_WaitDriftTime; }
    float MinAngle() const { return m_MinAngle; }
    float MaxAngle() const { return m_MaxAngle; }
    float MinSpeed() const { return m_MinSpeed; }
    float ScorePerMeter() const { return m_ScorePerMeter; }
    int MaxMultiplier() const { return m_MaxMultiplier; }
    GameBalance::MultiplierSettings* DefaultMultiplierSettings() const {
        return m_DefaultMultiplierSettings.get();
    }
    GameBalance::DriftDifficultySettings* DefaultDriftDifficultySettings() const {
        return m_DefaultDriftDifficultySettings.get();
    }

    void FromJson(const nlohmann::json& json) override;
};

}  // namespace GameBalance
