/*
 * Writes a fixed value to an animator bool on entering or leaving a state, as two flags choose.
 * Register hands the engine a factory that builds the behaviour from a controller's JSON settings.
 */
#include "ui/base/SwitchBoolState.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/anim/Animator.h"

namespace Orrindale::Kestova {

void SwitchBoolState::OnStateEnter(engine::Animator& animator, int /*state*/) {
    if (SwitchOnStateEnter) animator.SetBool(BoolStateName, NewValue);
}

void SwitchBoolState::OnStateExit(engine::Animator& animator, int /*state*/) {
    if (SwitchOnStateExit) animator.SetBool(BoolStateName, NewValue);
}

bool SwitchBoolState::Register() {
    // The static local makes repeated calls register once and return the first result.
    static const bool registered = engine::StateMachineBehaviour::Register(
        "SwitchBoolState",
        [](const nlohmann::json& settings) -> std::unique_ptr<engine::StateMachineBehaviour> {
            auto made = std::make_unique<SwitchBoolState>();
            const auto name = settings.find("BoolStateName");
            // Throws on a missing, non-string or empty name, before any behaviour is handed out.
            if (name == settings.end() || !name->is_string() || name->get<std::string>().empty())
                throw std::invalid_argument("SwitchBoolState needs a \"BoolStateName\"");
            made->BoolStateName = name->get<std::string>();
            made->NewValue = settings.value("NewValue", false);
            // With both switch flags left out, NewValue is never written.
            made->SwitchOnStateEnter = settings.value("SwitchOnStateEnter", false);
            made->SwitchOnStateExit = settings.value("SwitchOnStateExit", false);
            return made;
        });
    return registered;
}

}  // namespace Orrindale::Kestova
