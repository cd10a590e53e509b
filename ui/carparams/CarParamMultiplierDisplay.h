/*
 * A row drives this display through the CarParamDisplay interface, without knowing that the value
 * ends up as multiplier text.
 */
#pragma once
// The coins multiplier as text ("1.5").
#include "engine/core/Ref.h"
#include "ui/carparams/CarParamDisplay.h"

namespace engine {
class Text;
}

namespace Orrindale::Kestova {

class CarParamMultiplierDisplay : public CarParamDisplay {
    ENGINE_COMPONENT(CarParamMultiplierDisplay)
public:
    engine::Ref<engine::Text> Multiplier;

    void UpdateUI(float value) override;
};

}  // namespace Orrindale::Kestova
