#pragma once
// What the race tells the daily goals: the manager of the goals implements it and provides it on
// the engine (Provide<IDailyTasks>); without one the race tells nobody.
class IDailyTasks {
public:
    virtual ~IDailyTasks() = default;
    virtual void Drift(int points) = 0;
    virtual void Overtake() = 0;
    virtual void Multiplier(int value) = 0;
    virtual void Distance(int percent) = 0;
    virtual void Coins(int amount) = 0;
    // A standard race began: the goals counted per race start again.
    virtual void ResetTasks() = 0;
};
