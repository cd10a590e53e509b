#pragma once
// A number that counts towards a new value over a given time (coins after a race, the score).
// SetNumber(value, seconds, pause) waits `pause` seconds, then moves at |value - current| / seconds
// units a second; each frame's whole units are taken (a roll downwards moves at least one unit a
// frame, since the step is a floor), never past the target. OnDone runs when a roll reaches it; a
// jump (seconds <= 0) shows the value at once without OnDone.
#include <string>

#include "core/BaseBehaviour.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace Orrindale::Kestova {

class FormatNumber;

class RollingNumber : public BaseBehaviour {
    ENGINE_COMPONENT(RollingNumber)
public:
    engine::Ref<engine::Text> Display;
    engine::Ref<FormatNumber> Format;
    engine::CallbackList<> OnDone;
    int CurrentValue = 0;
    int TargetValue = 0;
    float Accumulator = 0.0f;
    float Speed = 0.0f;  // units a second
    float Pause = 0.0f;  // seconds left before rolling
    int Sign = 1;

    void CheckDependencies() override;

    void SetNumber(int value, float seconds, float pause);
    std::string text() const;
    void SetText(const std::string& text);

    void Update() override;

private:
    void Refresh();
};

}  // namespace Orrindale::Kestova
