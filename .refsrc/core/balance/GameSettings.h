#pragma once
// The game's branch of the balance settings: which drift regime the cars and the scoring use.
#include <nlohmann/json_fwd.hpp>

#include "core/balance/DriftRegimeSettings.h"
#include "engine/core/AssetReference.h"

namespace GameBalance {

class GameSettings {
public:
    engine::AssetReference<GameBalance::DriftRegimeSettings> m_DriftRegimeSettings;

    GameBalance::DriftRegimeSettings* DriftRegimeSettings() const { return m_DriftRegimeSettings.get(); }

    void FromJson(const nlohmann::json& json);
};

}  // namespace GameBalance
