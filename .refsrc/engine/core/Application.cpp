#include "engine/core/Application.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
// The engine's: a new engine starts on the desktop, with no frame-rate target.
struct State {
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    int targetFrameRate = -1;
};

State& S() {
    return Engine::Current().Services().Get<State>();
}
// Without an engine the defaults.
const State& Read() {
    static const State defaults;
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->Services().Get<State>() : defaults;
}
}  // namespace

RuntimePlatform Application::platform() {
    return Read().platform;
}
void Application::SetPlatform(RuntimePlatform platform) {
    S().platform = platform;
}
bool Application::isMobilePlatform() {
    const RuntimePlatform p = platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

const char* Application::version() {
    return "0.9.0";  // raised with every release
}

int Application::targetFrameRate() {
    return Read().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    S().targetFrameRate = fps <= 0 ? -1 : fps;
}

}  // namespace engine
