#pragma once
// Something of the platform that owns the whole screen for a while (a full-screen advert). While
// one is shown the engine's frames are suspended (see Engine::ShowOverlay); it hears each of them.
namespace engine {

class ScreenOverlay {
public:
    virtual ~ScreenOverlay() = default;
    // One suspended frame, after its input was read and the UI hit-tested, before the UI is drawn;
    // `runDeltaTime` seconds of run time passed (the engine's other clocks stand still).
    virtual void OverlayFrame(float runDeltaTime) = 0;
};

}  // namespace engine
