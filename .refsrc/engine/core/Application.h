#pragma once
// Facts about the device the game runs on. The game ships for desktop Linux; a mobile platform can
// be chosen (the --touch option) so that the mobile branches of the game (frame-rate targets, touch
// layouts) run and can be tested on the desktop. Both facts belong to the current engine, which
// starts on the desktop with no frame-rate target.
namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer };

class Application {
public:
    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);
    static bool isMobilePlatform();

    // The game's version text ("1.4.0"), the same for every engine of the process.
    static const char* version();

    // Frames per second the window loop paces itself to; -1 means as fast as presenting allows.
    // Headless runs ignore it (their clock is simulated).
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace engine
