#pragma once
// The darkened screen edges: shown exactly while the current quality preset has the vignette,
// switched at once when the player changes the quality.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

namespace Orrindale::Kestova {

namespace Data {
class Quality;
}

class Vignette : public engine::Component {
    ENGINE_COMPONENT(Vignette)
public:
    engine::Ref<engine::Image> Effect;
    // The quality presets (assets/Configs/Quality.json when none is set).
    engine::Ref<Data::Quality> Quality;

    void OnEnable() override;
    void OnDisable() override;
    void Apply();
};

}  // namespace Orrindale::Kestova
