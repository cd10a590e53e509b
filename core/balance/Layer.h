#pragma once
// A physics layer chosen in the editor: one int, usable wherever a layer number is expected.
#include <nlohmann/json.hpp>

struct Layer {
    int value = 0;
    constexpr operator int() const { return value; }
};

inline void from_json(const nlohmann::json& json, Layer& layer) {
    layer.value = json.get<int>();
}
