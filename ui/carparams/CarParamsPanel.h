#pragma once
// The car screen's parameter panel, for the car window: a row per rated parameter (its name, a bar on the
// common rating scale and the rating) and the coins multiplier, fed by a CarParamsHandler from the menu car.
// Rows and handler hear the select-car channel of the menu car's selection and the upgrade-finished channel
// (UI/CarParams/OnCarUpgradeFinished), the handler first, so each row reads the values just written.
#include "engine/math/Types.h"

namespace engine {
class GameObject;
}

namespace Orrindale::Kestova {

class CarParamsHandler;
class MainMenuCar;

class CarParamsPanel {
public:
    static constexpr const char* kUpgradeFinishedPath = "UI/CarParams/OnCarUpgradeFinished";
    // The rows' area; the parent needs a margin of kInset round it (and room above for a title).
    static constexpr engine::Vector2 kSize{368.0f, 262.0f};
    static constexpr float kInset = 16.0f;

    // The rows ("CarParams") at the bottom of `parent`, kInset in from its edge.
    static CarParamsHandler& Build(engine::GameObject& parent, MainMenuCar* car);
};

}  // namespace Orrindale::Kestova
