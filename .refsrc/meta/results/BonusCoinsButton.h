#pragma once
// The results screen's bonus button in the look the bonus asset gives it (remote keys included):
// when enabled, its label takes ButtonLabelText, every graphic of Content ButtonLabelColor, and
// the button's colours normal = highlighted = selected = ButtonNormalColor, pressed =
// ButtonPressedColor; its disabled colour stays as built.
#include <vector>

#include "core/BaseBehaviour.h"
#include "engine/core/Ref.h"

class BonusCoins;

namespace engine {
class Button;
class Graphic;
class Text;
}  // namespace engine

namespace Orrindale::Kestova {

class BonusCoinsButton : public BaseBehaviour {
    ENGINE_COMPONENT(BonusCoinsButton)
public:
    engine::Ref<engine::Text> Label;
    std::vector<engine::Ref<engine::Graphic>> Content;
    engine::Ref<engine::Button> Button;
    const ::BonusCoins* Config = nullptr;

    void OnEnable() override;
};

}  // namespace Orrindale::Kestova
