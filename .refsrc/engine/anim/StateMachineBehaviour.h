#pragma once
// Code attached to a state of an animation state machine: told when its state is entered and left.
// The controller names behaviours by type with their settings ({"type": "ResetTriggerState",
// "TriggerName": "Show", "ResetOnStateEnter": true}); each animator makes its own instances from
// the factories registered here.
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

class Animator;

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& /*animator*/, int /*state*/) {}
    virtual void OnStateExit(Animator& /*animator*/, int /*state*/) {}

    // Makes an instance from the behaviour's settings; throws std::invalid_argument on bad ones.
    using Factory = std::function<std::unique_ptr<StateMachineBehaviour>(const nlohmann::json& settings)>;
    static bool Register(std::string type, Factory factory);
    // Null when no factory has the type (the caller reports it).
    static std::unique_ptr<StateMachineBehaviour> Create(std::string_view type,
                                                         const nlohmann::json& settings);
};

}  // namespace engine
