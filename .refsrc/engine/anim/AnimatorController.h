#pragma once
// An animation state machine's description, shared by every animator that plays it. A data asset
// ("type": "engine::AnimatorController"):
//
//   {"parameters": [{"name": "Show", "type": "Trigger"}, {"name": "Open", "type": "Bool", "default": false},
//                   {"name": "Step", "type": "Int"}, {"name": "Speed", "type": "Float", "default": 1}],
//    "defaultState": "Hidden",
//    "states": [{"name": "Hidden", "clip": "UI/Anim/PopupHidden"},
//               {"name": "Shown", "clip": "UI/Anim/PopupShow", "speed": 1, "speedParameter": "Speed",
//                "tag": "open", "behaviours": [{"type": "ResetTriggerState", "TriggerName": "Show",
//                                               "ResetOnStateEnter": true}]}],
//    "transitions": [{"from": "Hidden", "to": "Shown", "conditions": [{"parameter": "Show", "mode": "If"}]},
//                    {"from": "Any", "to": "Hidden", "conditions": [{"parameter": "Open", "mode": "IfNot"}],
//                     "hasExitTime": false, "duration": 0.1}]}
//
// A state without a clip holds still. Conditions: "If" / "IfNot" (a bool, or a set trigger),
// "Greater" / "Less" / "Equals" / "NotEqual" against "threshold" (ints and floats). A transition
// with "hasExitTime" waits until the state's normalised time reaches "exitTime" (default 1: the
// clip's end), then needs its conditions too; "duration" (seconds, 0 jumps) blends the two states'
// tracks. From "Any" a transition is tried before the current state's own, and never into the
// state it would leave unless "canTransitionToSelf".
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/ScriptableObject.h"

namespace engine {

class AnimationClip;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;  // the default of a float, or of an int or bool as a number
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorStateBehaviourData {
    std::string type;
    nlohmann::json settings;  // the behaviour's own fields
};

struct AnimatorStateData {
    std::string name;
    std::string tag;
    Ref<AnimationClip> clip;
    float speed = 1.0f;
    std::string speedParameter;  // a float parameter multiplying the speed, if named
    std::vector<AnimatorStateBehaviourData> behaviours;
};

struct AnimatorTransition {
    int from = -1;  // a state index, or -1 for any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalised time of the state it leaves
    float duration = 0.0f;  // seconds
    bool canTransitionToSelf = false;
};

class AnimatorController : public ScriptableObject {
    ENGINE_ASSET(AnimatorController)
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorStateData> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    int StateIndex(std::string_view name) const;
    int ParameterIndex(std::string_view name) const;

    // Throws std::invalid_argument naming what is wrong (an unknown state or parameter, a clip that
    // does not load); the loader reports it.
    void FromJson(const nlohmann::json& json) override;
};

}  // namespace engine
