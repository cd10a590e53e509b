/*
 * Turns a key press or new touch into a skip of the results table: entering the state hands this
 * object to YourScore, whose Update then polls it until the exit takes it back.
 */
#include "meta/results/ScoreWaiting.h"

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "meta/results/YourScore.h"

namespace Orrindale::Kestova {

void ScoreWaiting::OnStateEnter(engine::Animator& animator, int /*state*/) {
    active_ = true;
    // A Score assigned beforehand is kept; otherwise the lookup runs on entry and its result
    // serves later entries too.
    if (!Score) Score = animator.gameObject().GetComponent<YourScore>();
    if (Score) Score->SetWaiting(this);
}

void ScoreWaiting::OnStateExit(engine::Animator& /*animator*/, int /*state*/) {
    active_ = false;
    if (Score) Score->SetWaiting(nullptr);
}

void ScoreWaiting::Poll() {
    if (!active_) return;
    bool pressed = engine::Input::state().AnyKeyDown();
    for (const engine::Touch& touch : engine::Input::state().touches())
        pressed = pressed || touch.phase == engine::TouchPhase::Began;
    if (!pressed) return;
    if (Score)
        Score->Skip();
    else
        Events.Invoke();
}

bool ScoreWaiting::Register() {
    // The static's initialiser does the registering, so repeated calls add nothing.
    static const bool registered = engine::StateMachineBehaviour::Register(
        "ScoreWaiting",
        [](const nlohmann::json& /*settings*/) -> std::unique_ptr<engine::StateMachineBehaviour> {
            return std::make_unique<ScoreWaiting>();
        });
    return registered;
}

}  // namespace Orrindale::Kestova
