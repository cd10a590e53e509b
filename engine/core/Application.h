#pragma once
// Facts about the device the game runs on. The game ships for desktop Linux; a mobile platform can
// be chosen so that the mobile branches of the game (frame-rate targets, touch layouts) run and can
// be tested on the desktop.
namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer };

class Application {
public:
    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);
    static bool isMobilePlatform();
};

}  // namespace engine
