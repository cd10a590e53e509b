#pragma once
// Game time. Scaled time stops when timeScale is 0 (pause); unscaled and real time go on.
// Inside a fixed step, deltaTime reads the fixed step.
#include <cstdint>

namespace engine {

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static double timeAsDouble();
    static float fixedDeltaTime();
    static float fixedTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static std::int64_t frameCount();
    static float realtimeSinceStartup();
    static bool inFixedTimeStep();
    static float maximumDeltaTime();
};

}  // namespace engine
