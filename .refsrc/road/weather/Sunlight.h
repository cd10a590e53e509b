#pragma once
// The scene's sun follows the race's shadow setting: a race started with shadows off has a sun
// that casts none.
#include "core/BaseBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Light;
}

namespace Orrindale::Kestova {

class Sunlight : public Orrindale::BaseBehaviour {
    ENGINE_COMPONENT(Sunlight)
public:
    void CheckDependencies() override;
    engine::Ref<engine::Light> Sun;

    void Start() override;
};

}  // namespace Orrindale::Kestova
