/*
 * Alternates between two states told apart by Timer: above zero it counts down, otherwise the fog
 * moves towards Target. The fog distance lives in the render settings and is read back each frame.
 */
#include "road/weather/Sandstorm.h"

#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSettings.h"

namespace Orrindale::Kestova {

float Sandstorm::Current() {
    return engine::RenderSettings::Current().fogStartDistance;
}

void Sandstorm::SetCurrent(float distance) {
    engine::RenderSettings::Current().fogStartDistance = distance;
}

float Sandstorm::DrawTimeout() {
    return random_.Range(MinTimeout, MaxTimeout);
}

void Sandstorm::Start() {
    random_.InitState(static_cast<int>(Seed));
    Timer = DrawTimeout();
}

void Sandstorm::Update() {
    const float dt = engine::Time::deltaTime();
    // Also keeps an infinite Speed from being multiplied by zero, which would give NaN.
    if (!(dt > 0.0f)) return;
    if (Timer > 0.0f) {
        Timer -= dt;
        if (Timer <= 0.0f) {
            Target = random_.Range(MinValue, MaxValue);
            // A zero duration jumps in one frame instead of dividing by zero.
            const float gap = std::fabs(Target - Current());
            // From 80 to -20 over 5 seconds, the gap of 100 gives 20 metres per second.
            Speed = Duration > 0.0f ? gap / Duration : std::numeric_limits<float>::infinity();
        }
        return;
    }
    SetCurrent(engine::Mathf::MoveTowards(Current(), Target, Speed * dt));
    if (engine::Mathf::Approximately(Current(), Target)) Timer = DrawTimeout();
}

}  // namespace Orrindale::Kestova
