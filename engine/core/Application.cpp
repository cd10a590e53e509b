/*
 * Keeps the chosen platform and target frame rate as process-wide values for other code to read.
 */
#include "engine/core/Application.h"

namespace engine {

namespace {
RuntimePlatform g_platform = RuntimePlatform::LinuxPlayer;
int g_targetFrameRate = -1;
}  // namespace

RuntimePlatform Application::platform() {
    return g_platform;
}
void Application::SetPlatform(RuntimePlatform platform) {
    g_platform = platform;
}
bool Application::isMobilePlatform() {
    return g_platform == RuntimePlatform::Android || g_platform == RuntimePlatform::IPhonePlayer;
}

int Application::targetFrameRate() {
    return g_targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    // Zero and negative rates become -1, the initial value, so 0 and -30 both read back as -1.
    g_targetFrameRate = fps <= 0 ? -1 : fps;
}

}  // namespace engine
