/*
 * Clears an animator trigger on entering or leaving a state, as two flags choose. Register hands
 * the engine a factory that builds the behaviour from a controller's JSON settings.
 */
#include "ui/base/ResetTriggerState.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/anim/Animator.h"

namespace Orrindale::Kestova {

void ResetTriggerState::OnStateEnter(engine::Animator& animator, int /*state*/) {
    if (ResetOnStateEnter) animator.ResetTrigger(TriggerName);
}

void ResetTriggerState::OnStateExit(engine::Animator& animator, int /*state*/) {
    if (ResetOnStateExit) animator.ResetTrigger(TriggerName);
}

bool ResetTriggerState::Register() {
    // The static local makes repeated calls register once and return the first result.
    static const bool registered = engine::StateMachineBehaviour::Register(
        "ResetTriggerState",
        [](const nlohmann::json& settings) -> std::unique_ptr<engine::StateMachineBehaviour> {
            auto made = std::make_unique<ResetTriggerState>();
            const auto name = settings.find("TriggerName");
            // Throws on a missing, non-string or empty name, before any behaviour is handed out.
            if (name == settings.end() || !name->is_string() || name->get<std::string>().empty())
                throw std::invalid_argument("ResetTriggerState needs a \"TriggerName\"");
            made->TriggerName = name->get<std::string>();
            // With both flags left out, the behaviour does nothing.
            made->ResetOnStateEnter = settings.value("ResetOnStateEnter", false);
            made->ResetOnStateExit = settings.value("ResetOnStateExit", false);
            return made;
        });
    return registered;
}

}  // namespace Orrindale::Kestova
