/*
 * Reads, stores and samples a colour ramp whose colour and alpha run on separate key lists.
 * FromJson ends in the constructor, which goes through SetKeys, where both lists are clamped and
 * sorted; the binary search in Evaluate depends on that order. Evaluate runs one shared search per
 * list and joins the two results. The JSON readers pass a growing name such as "colour key 2 time"
 * down to Fail, so that the exception says what was wrong.
 */
#include "engine/math/Gradient.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/math/ColorUtil.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Being noreturn lets ReadColor end in a call to Fail without a return value.
[[noreturn]] void Fail(const std::string& message) {
    throw std::invalid_argument("Gradient: " + message);
}

// The value of a channel at time, from keys sorted by time; valueOf reads a key's value.
template <typename Key, typename Value, typename ValueOf, typename Blend>
Value EvaluateKeys(const std::vector<Key>& keys, float time, Gradient::Mode mode, ValueOf valueOf,
                   Blend blend) {
    // Finds the first key at or after time. keys must not be empty, since front and back are read
    // below; Evaluate checks that before calling.
    const auto next = std::lower_bound(keys.begin(), keys.end(), time,
                                       [](const Key& key, float t) { return key.time < t; });
    if (next == keys.begin()) return valueOf(keys.front());
    if (next == keys.end()) return valueOf(keys.back());
    if (mode == Gradient::Mode::Fixed) return valueOf(*next);
    const Key& before = *(next - 1);
    const float span = next->time - before.time;
    // With keys at 0 and 0.5, time 0.25 gives t = 0.5. A time exactly on a later key gives t = 1,
    // that key's own value. Sorted keys make span positive here, and the fallback guards the
    // division.
    const float t = span > 0.0f ? (time - before.time) / span : 1.0f;
    return blend(valueOf(before), valueOf(*next), t);
}

float ReadNumber(const nlohmann::json& json, const std::string& what) {
    if (!json.is_number()) Fail(what + " must be a number");
    // Converting a double beyond the float range is undefined; such a value is no colour or time.
    const double number = json.get<double>();
    // The test is written as a negated <= so that NaN, which fails every ordered comparison, is
    // rejected too.
    if (!(std::fabs(number) <= std::numeric_limits<float>::max())) Fail(what + " is out of range");
    return static_cast<float>(number);
}

float ReadTime(const nlohmann::json& key, const std::string& name) {
    if (!key.is_object()) Fail(name + " must be an object");
    // Must come before the lookup below, because operator[] on a const json requires the key to
    // exist.
    if (!key.contains("time")) Fail(name + " has no \"time\"");
    return ReadNumber(key["time"], name + " time");
}

Color ReadColor(const nlohmann::json& json, const std::string& what) {
    if (json.is_array()) {
        if (json.size() != 3 && json.size() != 4) Fail(what + " must have 3 or 4 channels");
        // A fourth channel passes the size check but is not read, so its type goes unchecked.
        return {ReadNumber(json[0], what + " red"), ReadNumber(json[1], what + " green"),
                ReadNumber(json[2], what + " blue"), 1.0f};
    }
    if (json.is_string()) {
        const std::string text = json.get<std::string>();
        if (text.size() != 7 || text[0] != '#') Fail(what + " \"" + text + "\" is not #RRGGBB");
        unsigned value = 0;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data() + 1, end, value, 16);
        // from_chars stops at the first character that is not a hex digit, so "#12GG00" parses as
        // 12 without an error; comparing stop with end catches it.
        if (error != std::errc() || stop != end) Fail(what + " \"" + text + "\" is not #RRGGBB");
        // Each cast keeps the low eight bits. "#00FF80" shifts to 00, 00FF and 00FF80, giving the
        // bytes 0, 255 and 128.
        return Color32(static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                       static_cast<std::uint8_t>(value))
            .ToColor();
    }
    Fail(what + " must be [r, g, b] or \"#RRGGBB\"");
}

}  // namespace

Gradient::Gradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys, Mode mode)
    : mode_(mode) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

// Clamping comes before sorting, so keys at -0.5 and -0.2 both become 0 and the stable sort keeps
// them in the order given. Two keys at one time make a hard step in Blend mode: the first is
// reached at that time, and the last starts the next segment.
void Gradient::SetKeys(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys) {
    for (ColorKey& key : colorKeys) key.time = Mathf::Clamp01(key.time);
    for (AlphaKey& key : alphaKeys) key.time = Mathf::Clamp01(key.time);
    std::stable_sort(colorKeys.begin(), colorKeys.end(),
                     [](const ColorKey& a, const ColorKey& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(),
                     [](const AlphaKey& a, const AlphaKey& b) { return a.time < b.time; });
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const {
    time = Mathf::Clamp01(time);
    Color color = Color::White();
    if (!colorKeys_.empty()) {
        color = EvaluateKeys<ColorKey, Color>(
            colorKeys_, time, mode_, [](const ColorKey& key) { return key.color; },
            [](const Color& a, const Color& b, float t) { return ColorUtil::LerpUnclamped(a, b, t); });
    }
    // Replaces whatever alpha the colour keys blended to, so that it cannot leak into the result.
    color.a = 1.0f;
    if (!alphaKeys_.empty()) {
        color.a = EvaluateKeys<AlphaKey, float>(
            alphaKeys_, time, mode_, [](const AlphaKey& key) { return key.alpha; },
            [](float a, float b, float t) { return Mathf::LerpUnclamped(a, b, t); });
    }
    return color;
}

Gradient Gradient::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) Fail("must be an object");
    Mode mode = Mode::Blend;
    if (json.contains("mode")) {
        const nlohmann::json& name = json["mode"];
        // A mode that is not a string equals neither name and ends in Fail as well; dump prints
        // any JSON type.
        if (name == "Blend")
            mode = Mode::Blend;
        else if (name == "Fixed")
            mode = Mode::Fixed;
        else
            Fail("unknown mode " + name.dump());
    }
    std::vector<ColorKey> colorKeys;
    std::vector<AlphaKey> alphaKeys;
    // A missing list is no error: it stays empty, and Evaluate uses its default for it.
    if (json.contains("colorKeys")) {
        const nlohmann::json& list = json["colorKeys"];
        if (!list.is_array()) Fail("\"colorKeys\" must be a list");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string name = "colour key " + std::to_string(i);
            const float time = ReadTime(list[i], name);
            if (!list[i].contains("color")) Fail(name + " has no \"color\"");
            colorKeys.push_back({ReadColor(list[i]["color"], name + " color"), time});
        }
    }
    if (json.contains("alphaKeys")) {
        const nlohmann::json& list = json["alphaKeys"];
        if (!list.is_array()) Fail("\"alphaKeys\" must be a list");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string name = "alpha key " + std::to_string(i);
            const float time = ReadTime(list[i], name);
            if (!list[i].contains("alpha")) Fail(name + " has no \"alpha\"");
            alphaKeys.push_back({ReadNumber(list[i]["alpha"], name + " alpha"), time});
        }
    }
    return Gradient(std::move(colorKeys), std::move(alphaKeys), mode);
}

// nlohmann finds this function by argument-dependent lookup, which makes json.get<Gradient>()
// work. If FromJson throws, gradient keeps its old value.
void from_json(const nlohmann::json& json, Gradient& gradient) {
    gradient = Gradient::FromJson(json);
}

}  // namespace engine
