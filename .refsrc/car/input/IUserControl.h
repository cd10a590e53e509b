#pragma once
// What an on-screen control scheme tells the player's car each frame.
class IUserControl {
public:
    virtual ~IUserControl() = default;
    virtual float GetHorizontalAxis() = 0;  // -1 left .. 1 right
    virtual float GetVerticalAxis() = 0;    // -1 .. 1
    virtual bool GetHandbrake() = 0;
    // The scheme is being touched or is otherwise live.
    virtual bool ControlInUse() = 0;
};
