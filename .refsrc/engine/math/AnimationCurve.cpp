/*
 * Stores keyframes ordered by time, evaluates a smooth curve through them and converts it to and
 * from JSON. SetKeys, AddKey and FromJson each keep the time order, which the binary searches in
 * Evaluate and AddKey depend on. Evaluate first folds the time into the key range through
 * WrapTime, then blends the two surrounding keys by their values and tangents. Malformed JSON ends
 * in Fail, which throws std::invalid_argument.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Compares times only, so keys at the same time count as equal and a stable sort leaves them in
// the order given.
bool ByTime(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

// Keys at the same time give 0 instead of a division by zero.
float Slope(const Keyframe& a, const Keyframe& b) {
    const float dt = b.time - a.time;
    return dt != 0.0f ? (b.value - a.value) / dt : 0.0f;
}

// Being noreturn, it can end a function that returns a value, as in ParseWrapMode and ReadNumber.
[[noreturn]] void Fail(const std::string& message) {
    throw std::invalid_argument("AnimationCurve: " + message);
}

const char* WrapModeName(AnimationCurve::WrapMode mode) {
    switch (mode) {
        case AnimationCurve::WrapMode::Loop:
            return "Loop";
        case AnimationCurve::WrapMode::PingPong:
            return "PingPong";
        default:
            return "Clamp";
    }
}

// Accepts exactly the names WrapModeName writes, case included, so a saved mode reads back
// unchanged.
AnimationCurve::WrapMode ParseWrapMode(const nlohmann::json& json, const char* field) {
    if (!json.is_string()) Fail(std::string("\"") + field + "\" must be a string");
    const std::string name = json.get<std::string>();
    if (name == "Clamp") return AnimationCurve::WrapMode::Clamp;
    if (name == "Loop") return AnimationCurve::WrapMode::Loop;
    if (name == "PingPong") return AnimationCurve::WrapMode::PingPong;
    Fail(std::string("\"") + field + "\" has unknown wrap mode \"" + name + "\"");
}

// A finite number, or for tangents also the strings standing for the infinities.
float ReadNumber(const nlohmann::json& json, const std::string& what, bool allowInfinity) {
    if (json.is_number()) {
        const double number = json.get<double>();
        // The range is tested while the number is still a double, since converting one too large
        // for a float is undefined. 1e39, for instance, falls through to Fail.
        if (std::isfinite(number) && std::fabs(number) <= std::numeric_limits<float>::max())
            return static_cast<float>(number);
    } else if (allowInfinity && json.is_string()) {
        const std::string text = json.get<std::string>();
        if (text == "Infinity") return std::numeric_limits<float>::infinity();
        if (text == "-Infinity") return -std::numeric_limits<float>::infinity();
    }
    Fail(what + " is not a valid number");
}

// The double with the float's shortest decimal form, so 0.1f is written as 0.1 and not as
// 0.10000000149011612; it reads back as the same float.
double ShortestDouble(float value) {
    // 32 characters hold the shortest form of any float.
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double result = value;
    std::from_chars(buffer, written.ptr, result);
    return result;
}

// JSON has no number for infinity, so it is written as the strings that ReadNumber accepts for
// tangents.
nlohmann::json WriteTangent(float tangent) {
    if (std::isinf(tangent)) return tangent > 0.0f ? "Infinity" : "-Infinity";
    return ShortestDouble(tangent);
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    SetKeys(std::move(keys));
}

// Keys sharing a time are all kept, in the order given, whereas AddKey refuses a second key at the
// same time.
void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    keys_ = std::move(keys);
    std::stable_sort(keys_.begin(), keys_.end(), ByTime);
}

// With both tangents equal to the slope, the cubic becomes a straight line: from (0, 1) to (2, 5)
// both are 2. Equal times would divide by zero, so they give a single key and valueEnd is dropped.
AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    const float tangent = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve(
        {Keyframe(timeStart, valueStart, tangent, tangent), Keyframe(timeEnd, valueEnd, tangent, tangent)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, value)});
    return AnimationCurve({Keyframe(timeStart, value), Keyframe(timeEnd, value)});
}

// The shape between the two keys comes entirely from the tangents that the two-argument Keyframe
// constructor sets.
AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    return AnimationCurve({Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)});
}

float AnimationCurve::WrapTime(float time) const {
    const float first = keys_.front().time;
    const float last = keys_.back().time;
    const WrapMode mode = time < first ? preWrapMode_ : time > last ? postWrapMode_ : WrapMode::Clamp;
    switch (mode) {
        case WrapMode::Loop:
            return first + Mathf::Repeat(time - first, last - first);
        case WrapMode::PingPong:
            return first + Mathf::PingPong(time - first, last - first);
        default:
            return Mathf::Clamp(time, first, last);
    }
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (keys_.size() == 1) return keys_.front().value;

    time = WrapTime(time);
    // NaN (also what wrapping an infinite time gives) would defeat the key search below.
    if (std::isnan(time)) return keys_.front().value;
    // These two returns also guard the search below: with time strictly between the first and last
    // key, the result is neither begin() nor end(), so both neighbours exist. Where inner keys
    // share a time, the last of them starts the segment, so the curve jumps to its value exactly
    // there.
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;

    // The segment [k0, k1) holding time; its length is positive because k1 is the first key after time.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), Keyframe(time, 0.0f), ByTime);
    const Keyframe& k0 = *(next - 1);
    const Keyframe& k1 = *next;
    // An infinite tangent on either side makes a step: the segment holds the left value until the
    // next key. It also keeps infinity out of the sums below, where multiplying it by zero would
    // give NaN.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;

    // Cubic Hermite on the unit interval; tangents are per unit time, so scale them to the segment.
    const float dt = k1.time - k0.time;
    const float s = (time - k0.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    // The weights of the two values and two tangents. Halfway, at s = 0.5, they are 0.5, 0.125,
    // 0.5 and -0.125. From (0, 0) with out tangent 4 to (2, 10) with in tangent 0, time 1 gives
    // 0.125 * 2 * 4 + 0.5 * 10 = 6.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

// Returns the index of the new key, or -1 with the curve unchanged when a key already has that
// time. Indices of later keys move up by one.
int AnimationCurve::AddKey(const Keyframe& key) {
    const auto position = std::lower_bound(keys_.begin(), keys_.end(), key, ByTime);
    if (position != keys_.end() && position->time == key.time) return -1;
    const auto index = position - keys_.begin();  // before inserting, which may reallocate
    keys_.insert(position, key);
    return static_cast<int>(index);
}

// Only the new key is smoothed; its neighbours keep their tangents. Adding (1, 1) between (0, 0)
// and (2, 4) averages the slopes 1 and 3 to a tangent of 2.
int AnimationCurve::AddKey(float time, float value) {
    const int index = AddKey(Keyframe(time, value));
    if (index >= 0) SmoothTangents(index, 0.0f);
    return index;
}

// An index out of range is ignored. Removing a key moves the indices of later ones down by one.
void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= Length()) return;
    keys_.erase(keys_.begin() + index);
}

// Sets both tangents of a key to one slope, so a step made with an infinite tangent is lost. An
// end key has one neighbour and ignores the weight. Elsewhere -1 takes the left slope, 1 the right
// and 0 their average: slopes 1 and 3 with weight 0.5 give 0.25 + 2.25 = 2.5. A lone key is left
// as it is.
void AnimationCurve::SmoothTangents(int index, float weight) {
    if (index < 0 || index >= Length() || keys_.size() < 2) return;
    const std::size_t i = static_cast<std::size_t>(index);
    float tangent;
    if (i == 0) {
        tangent = Slope(keys_[0], keys_[1]);
    } else if (i + 1 == keys_.size()) {
        tangent = Slope(keys_[i - 1], keys_[i]);
    } else {
        const float w = Mathf::Clamp(weight, -1.0f, 1.0f);
        tangent = 0.5f * (1.0f - w) * Slope(keys_[i - 1], keys_[i]) +
                  0.5f * (1.0f + w) * Slope(keys_[i], keys_[i + 1]);
    }
    keys_[i].inTangent = tangent;
    keys_[i].outTangent = tangent;
}

// Takes either a bare list of keys or an object with "keys" and optional wrap modes. Both key
// forms may be mixed in one list.
AnimationCurve AnimationCurve::FromJson(const nlohmann::json& json) {
    AnimationCurve curve;
    const nlohmann::json* keyList = &json;
    if (json.is_object()) {
        if (!json.contains("keys")) Fail("object has no \"keys\"");
        keyList = &json["keys"];
        if (json.contains("preWrapMode"))
            curve.preWrapMode_ = ParseWrapMode(json["preWrapMode"], "preWrapMode");
        if (json.contains("postWrapMode"))
            curve.postWrapMode_ = ParseWrapMode(json["postWrapMode"], "postWrapMode");
    }
    if (!keyList->is_array()) Fail("keys must be a list");

    struct Entry {
        Keyframe key;
        bool linear;  // given as a [time, value] pair: tangents follow its neighbours
    };
    // Collected apart from the curve because pair tangents need neighbours in time order, and the
    // list may be unsorted. Error messages count keys by their place in the list, before sorting.
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < keyList->size(); ++i) {
        const nlohmann::json& item = (*keyList)[i];
        const std::string name = "key " + std::to_string(i);
        Keyframe key;
        if (item.is_array()) {
            if (item.size() != 2) Fail(name + " must be [time, value]");
            key.time = ReadNumber(item[0], name + " time", false);
            key.value = ReadNumber(item[1], name + " value", false);
            entries.push_back({key, true});
        } else if (item.is_object()) {
            if (!item.contains("time")) Fail(name + " has no \"time\"");
            if (!item.contains("value")) Fail(name + " has no \"value\"");
            key.time = ReadNumber(item["time"], name + " time", false);
            key.value = ReadNumber(item["value"], name + " value", false);
            if (item.contains("inTangent"))
                key.inTangent = ReadNumber(item["inTangent"], name + " inTangent", true);
            if (item.contains("outTangent"))
                key.outTangent = ReadNumber(item["outTangent"], name + " outTangent", true);
            entries.push_back({key, false});
        } else {
            Fail(name + " must be an object or a [time, value] pair");
        }
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.key.time < b.key.time; });

    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Keys given as objects keep their tangents, and a lone pair has no neighbour to take a
        // slope from.
        if (!entries[i].linear || entries.size() < 2) continue;
        Keyframe& key = entries[i].key;
        // Each side takes the slope towards its own neighbour, which gives straight pieces between
        // pairs: for (0, 0), (1, 2), (3, 2) the middle key gets 2 in and 0 out. An end key uses
        // its one slope for both. Slope reads only times and values, so tangents already set do
        // not affect later keys.
        const float in = i > 0 ? Slope(entries[i - 1].key, key) : Slope(key, entries[i + 1].key);
        const float out = i + 1 < entries.size() ? Slope(key, entries[i + 1].key) : in;
        key.inTangent = in;
        key.outTangent = out;
    }
    for (const Entry& entry : entries) curve.keys_.push_back(entry.key);
    return curve;
}

// Writes every key in object form with both tangents, so a curve read from pairs keeps its
// computed tangents when loaded again.
nlohmann::json AnimationCurve::ToJson() const {
    nlohmann::json keys = nlohmann::json::array();
    for (const Keyframe& key : keys_) {
        keys.push_back({{"time", ShortestDouble(key.time)},
                        {"value", ShortestDouble(key.value)},
                        {"inTangent", WriteTangent(key.inTangent)},
                        {"outTangent", WriteTangent(key.outTangent)}});
    }
    return {{"keys", keys},
            {"preWrapMode", WrapModeName(preWrapMode_)},
            {"postWrapMode", WrapModeName(postWrapMode_)}};
}

// nlohmann::json finds this pair by argument-dependent lookup, so both must stay in the namespace
// of AnimationCurve.
void to_json(nlohmann::json& json, const AnimationCurve& curve) {
    json = curve.ToJson();
}
void from_json(const nlohmann::json& json, AnimationCurve& curve) {
    // Assigned only once parsing has succeeded, so a throw leaves the target curve as it was.
    curve = AnimationCurve::FromJson(json);
}

}  // namespace engine
