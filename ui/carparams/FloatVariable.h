#pragma once
// One float shared through an asset: the car screen's handler writes the selected car's raw values
// into six of them, and the parameter rows read the one each shows.
#include "engine/core/ScriptableObject.h"

namespace Orrindale::Kestova {

class FloatVariable : public engine::ScriptableObject {
    ENGINE_ASSET(FloatVariable)
public:
    float Value = 0.0f;

    operator float() const { return Value; }

    void FromJson(const nlohmann::json& json) override;
};

}  // namespace Orrindale::Kestova
