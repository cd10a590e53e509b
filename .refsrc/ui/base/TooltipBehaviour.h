#pragma once
// A tooltip shown and hidden by its animator's bool "Show"; enabling it shows it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace Orrindale::Kestova {

class TooltipBehaviour : public engine::Component {
    ENGINE_COMPONENT(TooltipBehaviour)
public:
    engine::Ref<engine::Animator> machine;
    engine::Ref<engine::Text> text;

    void Show();
    void Hide();
    void SetText(const std::string& value);

    void OnEnable() override;
};

}  // namespace Orrindale::Kestova
