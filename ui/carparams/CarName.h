#pragma once
// The selected car's caption as authored (not upper-cased): shown when created, when enabled and
// on every car selection while enabled.
#include "engine/core/AssetReference.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CarPreset;

namespace engine {
class Text;
}

namespace Orrindale::Kestova {

namespace Events {
class SelectCarGameEvent;
}
class SelectCar;

class CarName : public engine::Component {
    ENGINE_COMPONENT(CarName)
public:
    engine::Ref<engine::Text> Text;
    SelectCar* Cars = nullptr;
    engine::AssetReference<Events::SelectCarGameEvent> OnSelectCar;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnCarSelected(::CarPreset* car, int index, int count);
    void Show(const ::CarPreset* car);
};

}  // namespace Orrindale::Kestova
