#pragma once
// A colour ramp over [0, 1] with separate colour and alpha keys, as used for traffic paint ranges
// and particle colours. Blend interpolates linearly between keys; Fixed steps: every key's colour
// holds from the previous key up to and including its own time.
//
// JSON form accepted by FromJson:
//   {"mode": "Blend",                                   optional, "Blend" or "Fixed"
//    "colorKeys": [{"time": 0, "color": [1, 0, 0]},     [r, g, b] in 0..1 ([r, g, b, a] allowed,
//                  {"time": 1, "color": "#00FF80"}],    its alpha unused) or "#RRGGBB"
//    "alphaKeys": [{"time": 0, "alpha": 1}]}            optional
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/math/Types.h"

namespace engine {

class Gradient {
public:
    enum class Mode { Blend, Fixed };

    struct ColorKey {
        Color color;  // its alpha is not used: alpha comes from the alpha keys
        float time = 0.0f;
        friend bool operator==(const ColorKey&, const ColorKey&) = default;
    };
    struct AlphaKey {
        float alpha = 1.0f;
        float time = 0.0f;
        friend bool operator==(const AlphaKey&, const AlphaKey&) = default;
    };

    Gradient() = default;
    Gradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys, Mode mode = Mode::Blend);

    // Key times are clamped into [0, 1] and the keys sorted by time.
    void SetKeys(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys);
    const std::vector<ColorKey>& ColorKeys() const { return colorKeys_; }
    const std::vector<AlphaKey>& AlphaKeys() const { return alphaKeys_; }
    Mode GetMode() const { return mode_; }
    void SetMode(Mode mode) { mode_ = mode; }

    // time is clamped to [0, 1]. Before the first key and after the last the end keys hold. Without
    // colour keys the colour is white, without alpha keys the alpha is 1.
    Color Evaluate(float time) const;

    // Throws std::invalid_argument naming the offending key or field when the JSON is malformed.
    static Gradient FromJson(const nlohmann::json& json);

    friend bool operator==(const Gradient&, const Gradient&) = default;

private:
    std::vector<ColorKey> colorKeys_;
    std::vector<AlphaKey> alphaKeys_;
    Mode mode_ = Mode::Blend;
};

void from_json(const nlohmann::json& json, Gradient& gradient);

}  // namespace engine
