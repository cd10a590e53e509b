#pragma once
// A value between `minValue` and `maxValue` set by dragging along the widget from left to right
// (or by SetValue): a pointer that goes down on it moves the value to where it is along the
// widget's width and keeps moving it until it lifts. `wholeNumbers` rounds to whole values (halves
// away from zero). The fill's right edge and the handle follow the value through their anchors;
// `onValueChanged` hears every change.
#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerTarget.h"

namespace engine {

class RectTransform;

class Slider : public PointerTarget {
    ENGINE_COMPONENT(Slider)
public:
    bool interactable = true;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect;    // stretched from the left edge to the value
    Ref<RectTransform> handleRect;  // centred on the value
    CallbackList<float> onValueChanged;

    float value() const { return value_; }
    // Clamped to the range (and rounded when whole numbers); `notify` false tells no listener.
    void SetValue(float value, bool notify = true);
    // 0 at the minimum, 1 at the maximum; 0 when the range is empty.
    float normalizedValue() const;
    void SetNormalizedValue(float t, bool notify = true);
    bool IsInteractable() const;

    void Awake() override;
    void Start() override { Awake(); }  // the fill and handle may be wired after Awake
    void OnDisable() override { dragging_ = false; }
    void OnPointerDown(int pointerId, const Vector2& position) override;
    void OnPointerDrag(int pointerId, const Vector2& position) override;
    void OnPointerUp(int pointerId, const Vector2& position) override;
    void OnPointerCancel(int pointerId) override {
        if (pointerId == pointer_) dragging_ = false;
    }

private:
    float Clamped(float value) const;
    void ShowValue();
    void Follow(const Vector2& position);

    float value_ = 0.0f;
    bool dragging_ = false;
    int pointer_ = 0;
};

}  // namespace engine
