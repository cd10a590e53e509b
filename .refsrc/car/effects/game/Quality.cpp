/*
 * Maps the engine's quality level to a preset and loads the preset list from JSON.
 */
#include "car/effects/game/Quality.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/JsonFields.h"
#include "engine/render/QualitySettings.h"

namespace Orrindale::Kestova::Data {

int Quality::Index() const {
    if (Presets.empty()) return 0;
    // With three presets, level 5 gives index 2. An empty list returned earlier, since clamp needs
    // an upper bound no lower than 0.
    return std::clamp(engine::QualitySettings::GetQualityLevel(), 0, static_cast<int>(Presets.size()) - 1);
}

QualityPreset Quality::Preset() const {
    return Presets.empty() ? QualityPreset{} : Presets[static_cast<size_t>(Index())];
}

void Quality::FromJson(const nlohmann::json& json) {
    auto it = json.find("Presets");
    // A missing or non-array field keeps the present list; an array, even an empty one, replaces
    // it.
    if (it == json.end() || !it->is_array()) return;
    Presets.clear();
    for (const nlohmann::json& entry : *it) {
        QualityPreset preset;
        engine::ReadField(entry, "Fog", preset.Fog);
        engine::ReadField(entry, "Vignette", preset.Vignette);
        engine::ReadField(entry, "Trails", preset.Trails);
        Presets.push_back(preset);
    }
}

}  // namespace Orrindale::Kestova::Data
