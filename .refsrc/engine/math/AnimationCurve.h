#pragma once
// A float curve over time, authored as keys with tangents and evaluated with cubic Hermite
// segments: the form of torque-by-rpm tables, spacing-by-distance tables and easing in the game's
// data. Outside the keys the curve clamps, loops or ping-pongs per side.
//
// JSON forms accepted by FromJson:
//   [{"time": 0, "value": 1, "inTangent": 0, "outTangent": 0}, ...]   keys (tangents default 0)
//   [[0, 1], [2, 3], ...]                                              [time, value] pairs, joined
//                                                                      by straight lines
//   {"keys": <either list>, "preWrapMode": "Loop", "postWrapMode": "Clamp"}
// Both key forms may be mixed in one list. An infinite tangent is written as "Infinity" or
// "-Infinity", since JSON has no such number.
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/math/Keyframe.h"

namespace engine {

class AnimationCurve {
public:
    enum class WrapMode { Clamp, Loop, PingPong };

    AnimationCurve() = default;
    // The keys are sorted by time (keys at equal times keep their order).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd); one key if the times match.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // value from timeStart to timeEnd (and beyond, by clamping).
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    // An S-shaped ease with flat tangents at both ends; one key if the times match.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // 0 with no keys, the key's value with one; otherwise Hermite between the surrounding keys,
    // with time first mapped by the wrap mode of its side when it lies outside the keys.
    float Evaluate(float time) const;

    // Adds a key and returns its index, or -1 when a key already sits at exactly that time.
    // The two-number form gives the new key smooth tangents (SmoothTangents with weight 0).
    int AddKey(float time, float value);
    int AddKey(const Keyframe& key);
    // Out-of-range indices are ignored.
    void RemoveKey(int index);
    // Sets the key's in and out tangents to one slope blended from the slopes towards its
    // neighbours: weight -1 takes the incoming slope, +1 the outgoing one, 0 their average. An end
    // key takes the slope towards its only neighbour. Out-of-range indices are ignored.
    void SmoothTangents(int index, float weight);

    const std::vector<Keyframe>& Keys() const { return keys_; }
    void SetKeys(std::vector<Keyframe> keys);
    int Length() const { return static_cast<int>(keys_.size()); }
    const Keyframe& operator[](int index) const { return keys_[static_cast<std::size_t>(index)]; }

    WrapMode PreWrapMode() const { return preWrapMode_; }
    WrapMode PostWrapMode() const { return postWrapMode_; }
    void SetPreWrapMode(WrapMode mode) { preWrapMode_ = mode; }
    void SetPostWrapMode(WrapMode mode) { postWrapMode_ = mode; }

    // Throws std::invalid_argument naming the offending key or field when the JSON is malformed.
    static AnimationCurve FromJson(const nlohmann::json& json);
    // The object form, with every key written out in full.
    nlohmann::json ToJson() const;

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

private:
    float WrapTime(float time) const;

    std::vector<Keyframe> keys_;
    WrapMode preWrapMode_ = WrapMode::Clamp;
    WrapMode postWrapMode_ = WrapMode::Clamp;
};

// So that json.get<AnimationCurve>() and json = curve work.
void to_json(nlohmann::json& json, const AnimationCurve& curve);
void from_json(const nlohmann::json& json, AnimationCurve& curve);

}  // namespace engine
