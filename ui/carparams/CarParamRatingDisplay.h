/*
 * A row drives this display through the CarParamDisplay interface, so it can stand beside a slider
 * fed with the same rating.
 */
#pragma once
// A rating as text ("7.5", "10").
#include "engine/core/Ref.h"
#include "ui/carparams/CarParamDisplay.h"

namespace engine {
class Text;
}

namespace Orrindale::Kestova {

class CarParamRatingDisplay : public CarParamDisplay {
    ENGINE_COMPONENT(CarParamRatingDisplay)
public:
    engine::Ref<engine::Text> Rating;

    void UpdateUI(float value) override;
};

}  // namespace Orrindale::Kestova
