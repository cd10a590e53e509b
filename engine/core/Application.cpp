#include "engine/core/Application.h"

namespace engine {

namespace {
RuntimePlatform g_platform = RuntimePlatform::LinuxPlayer;
}

RuntimePlatform Application::platform() {
    return g_platform;
}
void Application::SetPlatform(RuntimePlatform platform) {
    g_platform = platform;
}
bool Application::isMobilePlatform() {
    return g_platform == RuntimePlatform::Android || g_platform == RuntimePlatform::IPhonePlayer;
}

}  // namespace engine
