#pragma once
// The game's one process-wide random stream, for code that just wants "a random number". It
// starts from a fixed seed so headless runs repeat; the app reseeds it at start-up (from its seed
// option or the clock). Systems that must not disturb each other's sequence own a RandomStream.
#include "engine/math/RandomStream.h"

namespace engine {

class Random {
public:
    // The shared stream itself, e.g. to save and restore its state by copying it.
    static RandomStream& Stream();

    static void InitState(int seed) { Stream().InitState(seed); }
    static float Value() { return Stream().Value(); }
    static int Range(int min, int max) { return Stream().Range(min, max); }
    static float Range(float min, float max) { return Stream().Range(min, max); }
    static Vector3 InsideUnitSphere() { return Stream().InsideUnitSphere(); }
    static Vector2 InsideUnitCircle() { return Stream().InsideUnitCircle(); }
    static Vector3 OnUnitSphere() { return Stream().OnUnitSphere(); }
    static Quaternion RotationUniform() { return Stream().RotationUniform(); }
    static Color ColorHSV(float hueMin = 0.0f, float hueMax = 1.0f, float saturationMin = 0.0f,
                          float saturationMax = 1.0f, float valueMin = 0.0f, float valueMax = 1.0f,
                          float alphaMin = 1.0f, float alphaMax = 1.0f) {
        return Stream().ColorHSV(hueMin, hueMax, saturationMin, saturationMax, valueMin, valueMax, alphaMin,
                                 alphaMax);
    }
};

}  // namespace engine
