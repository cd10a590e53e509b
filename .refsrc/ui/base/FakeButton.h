#pragma once
// Something that only looks like a button: its background takes the normal colour while the real
// button it stands for is interactable, the disabled colour otherwise. Checked once per fixed
// step, so it stands still while the game is paused.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace Orrindale::Kestova {

class FakeButton : public engine::Component {
    ENGINE_COMPONENT(FakeButton)
public:
    engine::Ref<engine::Button> ParentButton;
    engine::Ref<engine::Image> Background;
    engine::Color NormalColor = engine::Color::White();
    engine::Color DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    void FixedUpdate() override;
};

}  // namespace Orrindale::Kestova
