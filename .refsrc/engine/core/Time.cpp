/*
 * Answers time queries by reading the current engine's clock on each call, or a default clock when
 * there is no engine.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
const Engine::Clock& C() {
    // Static because C returns a reference, which must outlive the call.
    static const Engine::Clock none{};
    Engine* e = Engine::TryCurrent();
    return e ? e->clock : none;
}
}  // namespace

float Time::deltaTime() {
    return C().deltaTime;
}
float Time::unscaledDeltaTime() {
    return C().unscaledDeltaTime;
}
float Time::time() {
    // Near 100000 seconds a float moves in steps of about 0.008; timeAsDouble avoids that loss.
    return static_cast<float>(C().time);
}
double Time::timeAsDouble() {
    return C().time;
}
float Time::unscaledTime() {
    return static_cast<float>(C().unscaledTime);
}
float Time::fixedDeltaTime() {
    return C().fixedDeltaTime;
}
float Time::fixedTime() {
    return static_cast<float>(C().fixedTime);
}
float Time::timeScale() {
    return C().timeScale;
}
void Time::SetTimeScale(float scale) {
    // A negative scale is stored as 0; without an engine nothing happens.
    if (Engine* e = Engine::TryCurrent()) e->clock.timeScale = scale < 0.0f ? 0.0f : scale;
}
std::int64_t Time::frameCount() {
    return C().frameCount;
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(C().realtime);
}
bool Time::inFixedTimeStep() {
    return C().inFixedStep;
}
float Time::maximumDeltaTime() {
    return C().maximumDeltaTime;
}

}  // namespace engine
