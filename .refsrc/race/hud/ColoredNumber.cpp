/*
 * Loads a table of colours with upper limits from JSON and picks the colour for a whole number
 * from it. Malformed entries are refused with std::invalid_argument, whose message names the field
 * and, within a list, the index.
 */
#include "race/hud/ColoredNumber.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/core/JsonFields.h"

namespace Data {

namespace {

engine::Color ReadColor(const nlohmann::json& value, const std::string& field) {
    if (!value.is_array() || value.size() < 3 || value.size() > 4)
        throw std::invalid_argument(field + ": a colour is three or four numbers");
    // Starts as opaque white so that a colour of three numbers keeps an alpha of 1.
    float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) throw std::invalid_argument(field + ": a colour is three or four numbers");
        const double v = value[i].get<double>();
        // Written as a negated range so that NaN, which fails both comparisons, is refused too.
        if (!(v >= 0.0 && v <= 1.0))
            throw std::invalid_argument(field + ": colour components run from 0 to 1");
        c[i] = static_cast<float>(v);
    }
    return {c[0], c[1], c[2], c[3]};
}

}  // namespace

engine::Color ColoredNumber::GetColor(int value) const {
    const std::size_t count = std::min(colors.size(), maxValues.size());
    // The first match wins, so the limits have to ascend. With limits 100 and 500, a value of 100
    // takes the first colour, 101 the second and 501 the fallback.
    for (std::size_t i = 0; i < count; ++i)
        if (maxValues[i] >= value) return colors[i];
    return fallback;
}

void ColoredNumber::FromJson(const nlohmann::json& json) {
    if (json.contains("fallback")) fallback = ReadColor(json["fallback"], "fallback");
    colors.clear();
    maxValues.clear();
    if (json.contains("colors")) {
        if (!json["colors"].is_array()) throw std::invalid_argument("colors: a list of colours");
        for (std::size_t i = 0; i < json["colors"].size(); ++i)
            colors.push_back(ReadColor(json["colors"][i], "colors[" + std::to_string(i) + "]"));
    }
    if (json.contains("maxValues")) {
        const nlohmann::json& values = json["maxValues"];
        if (!values.is_array()) throw std::invalid_argument("maxValues: a list of whole numbers");
        for (std::size_t i = 0; i < values.size(); ++i) {
            const auto v = engine::JsonInteger<int>(values[i]);
            if (!v) throw std::invalid_argument("maxValues[" + std::to_string(i) + "]: a whole number");
            maxValues.push_back(*v);
        }
    }
}

}  // namespace Data
