#pragma once
// The engine's graphics quality levels, lowest first. A level sets the sun's shadow map and the
// multisampling of the frame; the game's own per-level switches (fog, trails, vignette) live in
// its data, indexed by the level.
// The levels and the current one are the current engine's: a new engine starts at the defaults.
#include <string>
#include <string_view>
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

    // The level a first start takes on a GL renderer of that name: the highest on graphics
    // hardware, kSoftwareRendererLevel on a software rasteriser ("llvmpipe", "softpipe", "Software
    // Rasterizer"), where the multisampled levels cost twice the time of a frame. A stored choice
    // or a benchmark of the machine overrides it.
    static constexpr int kSoftwareRendererLevel = 3;
    static int FirstStartLevel(std::string_view glRenderer);

    // For tests and tools: other levels (at least one), current level clamped to them.
    static void SetLevels(std::vector<QualityLevel> levels);
    static void Reset();
};

}  // namespace engine
