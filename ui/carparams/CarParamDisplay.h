#pragma once
// Something a parameter row shows its value on: a slider, a rating text, a multiplier text.
#include "engine/core/Component.h"

namespace Orrindale::Kestova {

class CarParamDisplay : public engine::Component {
public:
    virtual void UpdateUI(float value) = 0;
};

}  // namespace Orrindale::Kestova
