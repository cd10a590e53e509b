#pragma once
// A development scene for the adverts: an "Interstitial" button that changes scene behind an
// interstitial (the pacing wait is skipped when the scene first opens, so one is loaded a moment later)
// and a "Rewarded" button that plays a rewarded video through the scene's preloader and screen
// hub; the status line says what came back. `kestova --scene AdvertsSample` with `--adverts`.
namespace engine {
class Scene;
}

namespace kestova::scenes {

class AdvertsSample {
public:
    static constexpr const char* kSceneName = "AdvertsSample";
    static constexpr const char* kUnit = "Adverts/Units/Revive";

    static void Build(engine::Scene& scene);
    // Scene changes the sample completed behind an interstitial, this run.
    static int ScenesChanged();
};

}  // namespace kestova::scenes
