#pragma once
// A physics layer chosen in the editor: one int, usable wherever a layer number is expected.
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/JsonFields.h"

struct Layer {
    static constexpr int kMax = 31;
    int value = 0;
    constexpr operator int() const { return value; }
};

// Through the checked integer reader: a layer is a whole number 0 to 31.
inline void from_json(const nlohmann::json& json, Layer& layer) {
    const std::optional<int> value = engine::JsonInteger<int>(json, 0, Layer::kMax);
    if (!value)
        throw std::out_of_range("a layer must be a whole number from 0 to 31, not " +
                                engine::detail::JsonExcerpt(json));
    layer.value = *value;
}
