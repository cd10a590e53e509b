#pragma once
// Colours by value, for the HUD's score and multiplier: GetColor(value) is the colour of the
// first entry whose maxValues entry is at least the value, `fallback` when none is. Entries run
// over the shorter of the two lists, so a colour without its limit is never read past the end.
#include <vector>

#include "engine/core/ScriptableObject.h"
#include "engine/math/Types.h"

namespace Data {

class ColoredNumber : public engine::ScriptableObject {
    ENGINE_ASSET(ColoredNumber)
public:
    engine::Color fallback = engine::Color::White();
    std::vector<engine::Color> colors;
    std::vector<int> maxValues;  // one per colour, ascending

    engine::Color GetColor(int value) const;

    // {"fallback": [r, g, b, a], "colors": [[r, g, b, a], ...], "maxValues": [n, ...]}; a colour
    // is three or four numbers from 0 to 1.
    void FromJson(const nlohmann::json& json) override;
};

}  // namespace Data
