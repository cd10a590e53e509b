#pragma once
// The proving ground: a large flat asphalt pad to drive and drift on, with a patch of loose ground
// that slows the car down, cones and barriers that end a drift when hit, a signpost, the player's
// car at the start and a chase camera. Opened with `kestova --scene ProvingGround --car ID`.
namespace engine {
class Scene;
}

namespace kestova::scenes {

class ProvingGround {
public:
    static constexpr const char* kSceneName = "ProvingGround";
    // The pad is square, centred on the origin, its top at y = 0.
    static constexpr float kPadSize = 400.0f;
    // The car starts near the south edge facing north (+z).
    static constexpr float kStartZ = -150.0f;
    // The loose ground: centre (x, z) and size.
    static constexpr float kLooseX = -110.0f, kLooseZ = 110.0f, kLooseWidth = 80.0f, kLooseDepth = 60.0f;

    static void Build(engine::Scene& scene);
};

}  // namespace kestova::scenes
