#pragma once
// The game's switches per graphics quality level: fog, the vignette overlay and skid trails.
// The level is the engine's current quality level, clamped into the presets.
#include <vector>

#include "engine/core/ScriptableObject.h"

namespace Orrindale::Kestova::Data {

struct QualityPreset {
    bool Fog = true;
    bool Vignette = true;
    bool Trails = true;
};

class Quality : public engine::ScriptableObject {
    ENGINE_ASSET(Quality)
public:
    std::vector<QualityPreset> Presets;

    // The current level clamped to 0 .. Presets.size() - 1 (0 without presets).
    int Index() const;
    // The preset at Index(); a default preset (everything on) when there are none.
    QualityPreset Preset() const;
    bool Fog() const { return Preset().Fog; }
    bool Vignette() const { return Preset().Vignette; }
    bool Trails() const { return Preset().Trails; }

    void FromJson(const nlohmann::json& json) override;
};

}  // namespace Orrindale::Kestova::Data
