/*
 * Copies text and colours from Config onto the button's parts each time it is enabled. Config is
 * not owned and has to be set before that; while it is null the built look stays, and empty
 * references are skipped one by one.
 */
#include "meta/results/BonusCoinsButton.h"

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "race/BonusCoins.h"

namespace Orrindale::Kestova {

void BonusCoinsButton::OnEnable() {
    if (Config == nullptr) return;
    if (Label) Label->text = Config->ButtonLabelText;
    const engine::Color label = Config->ButtonLabelColor.ToColor();
    for (const auto& graphic : Content)
        if (graphic) graphic->color = label;
    if (Button) {
        const engine::Color normal = Config->ButtonNormalColor.ToColor();
        Button->colors.normal = normal;
        Button->colors.highlighted = normal;
        Button->colors.selected = normal;
        Button->colors.pressed = Config->ButtonPressedColor.ToColor();
    }
}

}  // namespace Orrindale::Kestova
