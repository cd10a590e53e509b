#pragma once
// Plays an animation state machine (AnimatorController) on its object: one current state whose
// clip drives properties of the object and the objects below it, parameters that the game sets,
// transitions between states, events that call named operations (AnimationEvents) and state
// behaviours told of entries and exits. Stepped once a frame at the Animate stage by the
// AnimatorSystem, in scaled time or, with UpdateMode::UnscaledTime, in real time (a window's show
// and hide run while the game stands paused).
//
// Rules:
// - Every event the step passes fires, in time order: those with previous < t <= now, and those
//   at t = 0 when a state is entered; across a loop's wrap every lap's events; when a transition
//   leaves, the events up to the moment it leaves. An event may set parameters or switch the
//   object off; a step switched off stops there.
// - Transitions without an exit time are tried at the start of the step, with the parameters as
//   they are; those with one where the step crosses it. A trigger stays set until a transition
//   uses it or it is reset. At most kMaxTransitionsPerStep are taken in one step.
// - Activating the object restarts the animator: its default state from time 0, every parameter
//   at its default.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatedProperties.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/EnabledListEntry.h"
#include "engine/core/Ref.h"

namespace engine {

class AnimationClip;
class GameObject;
class StateMachineBehaviour;

class Animator : public Component {
    ENGINE_COMPONENT(Animator)
public:
    enum class UpdateMode { Normal, UnscaledTime };
    static constexpr int kMaxTransitionsPerStep = 16;

    UpdateMode updateMode = UpdateMode::Normal;
    float speed = 1.0f;

    // Starts the controller's default state (at once when the object is active).
    void SetController(AnimatorController* controller);
    AnimatorController* controller() const { return controller_.get(); }

    // Parameters. A name the controller lacks, or one of another type, logs a warning and reads 0.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    bool GetBool(std::string_view name) const;
    bool GetTrigger(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    float GetFloat(std::string_view name) const;

    // The state playing now (during a blend: the one being left); -1 without a controller.
    int CurrentState() const { return current_.state; }
    std::string_view CurrentStateName() const;
    bool IsInState(std::string_view name) const { return CurrentStateName() == name; }
    bool CurrentStateHasTag(std::string_view tag) const;
    // Seconds into the current state over its clip's length (laps counted: 2.5 is half way through
    // the third lap); 1 for a state without a clip.
    float NormalizedTime() const;
    bool IsInTransition() const { return next_.state >= 0; }
    std::string_view NextStateName() const;

    // Jumps to a state at a normalised time, with no transition and no exit of the state left.
    void Play(std::string_view state, float normalizedTime = 0.0f);
    // The default state from time 0 and every parameter at its default.
    void Rebind();
    // Advances by `deltaTime` seconds (the animator's own speed applies); the system calls it.
    void Step(float deltaTime);

    static std::vector<Animator*> allAnimators();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Playing {
        int state = -1;
        float time = 0.0f;   // seconds of clip time since the state was entered
        bool fresh = false;  // its events at t = 0 have not fired yet
    };
    struct Binding {
        Ref<GameObject> object;
        const AnimatedProperties::Property* property = nullptr;
    };

    int Parameter(std::string_view name, AnimatorParameterType type) const;
    const AnimationClip* Clip(int state) const;
    float StateSpeed(int state) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    const AnimatorTransition* ConditionTransition() const;
    void Take(const AnimatorTransition& t);
    void Enter(int state);
    void Exit(int state);
    // False when the step must stop (the object went off, or the animator was restarted).
    bool FireEvents(Playing& playing, float from, float to);
    void ApplyPose();
    const std::vector<Binding>& Bindings(int state);
    void MakeBehaviours();
    void WarnOnce(const std::string& message) const;

    Ref<AnimatorController> controller_;
    std::vector<float> values_;  // one per parameter; triggers and bools as 0 or 1
    Playing current_, next_;
    float blendTime_ = 0.0f, blendDuration_ = 0.0f;
    std::vector<std::vector<float>> blendStart_;  // per destination track: the value when the blend began
    std::vector<std::vector<std::shared_ptr<StateMachineBehaviour>>> behaviours_;  // per state
    std::vector<std::vector<Binding>> bindings_;                                   // per state, per track
    std::vector<bool> bound_;
    std::uint64_t generation_ = 0;  // changes whenever the state is reset from outside the step
    mutable std::vector<std::string> warned_;
    EnabledListEntry<Animator> entry_;
};

}  // namespace engine
