#pragma once
// The engine's graphics quality levels, lowest first. A level sets the sun's shadow map and the
// multisampling of the frame; the game's own per-level switches (fog, trails, vignette) live in
// its data, indexed by the level.
// The levels and the current one are the current engine's: a new engine starts at the defaults.
#include <string>
#include <vector>

#include "engine/render/RenderTypes.h"

namespace engine {

struct QualityLevel {
    std::string name;
    ShadowQuality shadows = ShadowQuality::Off;
    float shadowDistance = 0.0f;
    int msaaSamples = 0;  // samples per pixel of the window's frame; 0 for none
};

class QualitySettings {
public:
    // Six levels, "Very Low" to "Ultra"; the current one starts at the highest.
    static const std::vector<QualityLevel>& levels();
    static std::vector<std::string> names();
    static int count() { return static_cast<int>(levels().size()); }
    static int GetQualityLevel();
    // Clamped into the levels.
    static void SetQualityLevel(int level);
    static const QualityLevel& current();
    // The engine's real shadows at the current level (Off means no shadow map at all).
    static ShadowQuality shadows() { return current().shadows; }
    static float shadowDistance() { return current().shadowDistance; }
    static int msaaSamples() { return current().msaaSamples; }

    // For tests and tools: other levels (at least one), current level clamped to them.
    static void SetLevels(std::vector<QualityLevel> levels);
    static void Reset();
};

}  // namespace engine
