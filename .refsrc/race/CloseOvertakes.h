#pragma once
// The rule every traffic car's close zone applies: how fast the player must be going when entering
// the zone, and whether the player must be drifting then.
//
//   {"type": "Orrindale::Kestova::Data::CloseOvertakes", "MustBeInDrift": false, "MinSpeed": 60}
//
// Sane range: MinSpeed 0 to 1000 km/h (logged and kept otherwise).
#include "engine/core/ScriptableObject.h"

namespace Orrindale::Kestova::Data {

class CloseOvertakes : public engine::ScriptableObject {
    ENGINE_ASSET(CloseOvertakes)
public:
    static constexpr const char* kAssetPath = "Configs/CloseOvertakes";

    bool MustBeInDrift = false;
    float MinSpeed = 0.0f;  // km/h

    void FromJson(const nlohmann::json& json) override;
};

}  // namespace Orrindale::Kestova::Data
