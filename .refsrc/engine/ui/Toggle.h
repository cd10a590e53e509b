#pragma once
// An on/off widget. A pointer that goes down on it and comes up over it again flips `isOn` (a tap;
// sliding off first does nothing); the `graphic` (a check mark) is shown while on, and
// `onValueChanged` hears every change, by pointer or by SetIsOn. Not interactable, itself or
// through a canvas group above, it takes no pointer but still covers what lies beneath.
#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerTarget.h"

namespace engine {

class Graphic;

class Toggle : public PointerTarget {
    ENGINE_COMPONENT(Toggle)
public:
    bool interactable = true;
    Ref<Graphic> graphic;
    CallbackList<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Sets the value; `notify` false changes it without telling the listeners.
    void SetIsOn(bool on, bool notify = true);
    bool IsInteractable() const;

    void Awake() override;
    void Start() override { ShowGraphic(); }  // the mark may be wired after Awake
    void OnDisable() override { down_ = false; }
    void OnPointerDown(int pointerId, const Vector2& position) override;
    void OnPointerUp(int pointerId, const Vector2& position) override;
    void OnPointerCancel(int pointerId) override {
        if (pointerId == pointer_) down_ = false;
    }

private:
    void ShowGraphic();

    bool isOn_ = false;
    int pointer_ = 0;
    bool down_ = false;
};

}  // namespace engine
