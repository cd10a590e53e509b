#pragma once
// The start countdown's look, on the race's countdown object: 3, 2, 1 and then GO, each number
// popping in large and settling, counted in scaled time from the moment the object is shown (the
// race shows it at the scene's start and hides it a moment after the start), so a paused game
// holds the count where it is.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class CountdownUI : public engine::Component {
    ENGINE_COMPONENT(CountdownUI)
public:
    float CountdownTime = 3.0f;  // seconds from showing to the start, as the race counts them
    engine::Ref<engine::Text> Number;
    engine::Ref<engine::RectTransform> Pop;  // scaled as each number appears

    // What shows `elapsed` seconds after the object was shown: the whole seconds left, rounded up,
    // then "GO".
    static std::string TextAt(float countdownTime, float elapsed);
    // The pop's scale `since` seconds after a number appeared: 1.6 falling to 1 in a quarter second.
    static float PopScale(float since);

    void OnEnable() override;
    void Update() override;

private:
    void Show();
    float elapsed_ = 0.0f;
    float shownSince_ = 0.0f;
    std::string shown_;
};
