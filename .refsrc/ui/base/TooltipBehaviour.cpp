/*
 * Drives a tooltip through its animator's "Show" bool, leaving the game object itself active; an
 * unassigned animator or text is skipped.
 */
#include "ui/base/TooltipBehaviour.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"

namespace Orrindale::Kestova {

void TooltipBehaviour::Show() {
    if (machine) machine->SetBool("Show", true);
}

void TooltipBehaviour::Hide() {
    if (machine) machine->SetBool("Show", false);
}

void TooltipBehaviour::SetText(const std::string& value) {
    if (text) text->text = value;
}

void TooltipBehaviour::OnEnable() {
    Show();
}

}  // namespace Orrindale::Kestova
