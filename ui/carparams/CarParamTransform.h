#pragma once
// Turns a parameter row's raw value into its rating.
#include "engine/core/Component.h"

namespace Orrindale::Kestova {

class CarParam;

class CarParamTransform : public engine::Component {
    ENGINE_COMPONENT(CarParamTransform)
public:
    CarParam* Param = nullptr;

    // The value itself without a parameter.
    float Calculate(float value) const;
};

}  // namespace Orrindale::Kestova
