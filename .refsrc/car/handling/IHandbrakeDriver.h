#pragma once
// Marks the component that holds a stopped car with its handbrake (the traffic's handbrake
// driver implements it next to engine::Component). Giving the player the controls switches it off.
class IHandbrakeDriver {
public:
    virtual ~IHandbrakeDriver() = default;
};
