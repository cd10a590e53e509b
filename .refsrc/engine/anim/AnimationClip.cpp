/*
 * Turns the JSON form of a clip into tracks of curves and a time-sorted event list, throwing
 * std::invalid_argument at the first malformed value. FromJson reads the clip's own fields and
 * passes each list element to ReadTrack or ReadEvent with its index, which goes into the error
 * text. Numbers that end up as floats pass through FiniteNumber, so no infinity or NaN enters from
 * the data. Property names and paths are not looked up here; Animator resolves them when it binds
 * a state.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/math/Keyframe.h"

namespace engine {

namespace {

float FiniteNumber(const nlohmann::json& value, const std::string& what) {
    if (!value.is_number()) throw std::invalid_argument(what + " is not a number");
    // The range is tested as a double, before narrowing: 1e39 is finite as a double but does not
    // fit a float.
    const double v = value.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        throw std::invalid_argument(what + " is not a finite number");
    return static_cast<float>(v);
}

// The path may be left out, which means the animator's own object; property and a non-empty key
// list are required. Keys arrive as rows of time and values and leave as one curve per component.
AnimationTrack ReadTrack(const nlohmann::json& json, std::size_t index) {
    const std::string where = "track " + std::to_string(index);
    if (!json.is_object()) throw std::invalid_argument(where + " is not an object");
    AnimationTrack track;
    if (json.contains("path")) {
        if (!json["path"].is_string()) throw std::invalid_argument(where + ": path is not text");
        track.path = json["path"].get<std::string>();
    }
    if (!json.contains("property") || !json["property"].is_string())
        throw std::invalid_argument(where + ": no property");
    track.property = json["property"].get<std::string>();
    if (json.contains("step")) {
        if (!json["step"].is_boolean()) throw std::invalid_argument(where + ": step is not true or false");
        track.step = json["step"].get<bool>();
    }
    if (!json.contains("keys") || !json["keys"].is_array() || json["keys"].empty())
        throw std::invalid_argument(where + ": no keys");
    std::size_t width = 0;
    std::vector<std::vector<Keyframe>> keys;
    // Starting at minus infinity lets the first key have any finite time.
    float last = -std::numeric_limits<float>::infinity();
    for (std::size_t k = 0; k < json["keys"].size(); ++k) {
        const nlohmann::json& key = json["keys"][k];
        const std::string at = where + " key " + std::to_string(k);
        if (!key.is_array() || key.size() < 2) throw std::invalid_argument(at + " is not [time, values...]");
        // The first key fixes the width for the whole track: [0, 0.8, 0.8, 1] has four entries, so
        // three values. Zero can mean "not set yet" because a key with fewer than two entries has
        // already been rejected.
        if (width == 0) {
            width = key.size() - 1;
            keys.resize(width);
        } else if (key.size() - 1 != width) {
            throw std::invalid_argument(at + " has " + std::to_string(key.size() - 1) + " values, not " +
                                        std::to_string(width));
        }
        const float time = FiniteNumber(key[0], at + " time");
        // Equal times pass, so two keys at the same time make a sudden jump in value; only going
        // backwards is an error.
        if (time < last) throw std::invalid_argument(at + " comes before the key ahead of it");
        last = time;
        for (std::size_t c = 0; c < width; ++c)
            keys[c].push_back(Keyframe{time, FiniteNumber(key[c + 1], at + " value"), 0.0f, 0.0f});
    }
    for (std::vector<Keyframe>& component : keys) {
        // Straight lines between the keys (each key's tangents are the slopes to its neighbours),
        // or held values: an infinite out-tangent keeps a key's value until the next one.
        for (std::size_t i = 0; i < component.size(); ++i) {
            Keyframe& key = component[i];
            if (track.step) {
                key.inTangent = key.outTangent = std::numeric_limits<float>::infinity();
                continue;
            }
            // From key (0, 0.8) to key (0.25, 1.1) the slope is 0.3 / 0.25 = 1.2. Two keys at the
            // same time give 0 instead of a division by zero.
            auto slope = [&](std::size_t a, std::size_t b) {
                const float dt = component[b].time - component[a].time;
                return dt > 0.0f ? (component[b].value - component[a].value) / dt : 0.0f;
            };
            // The first key has no neighbour before it and the last none after it, so those outer
            // tangents are flat.
            key.inTangent = i > 0 ? slope(i - 1, i) : 0.0f;
            key.outTangent = i + 1 < component.size() ? slope(i, i + 1) : 0.0f;
        }
        track.components.emplace_back(std::move(component));
    }
    return track;
}

// A missing time means 0, the start of the clip. A time past the clip's length is accepted here;
// Animator moves such an event to the clip's end when it plays.
AnimationEvent ReadEvent(const nlohmann::json& json, std::size_t index) {
    const std::string where = "event " + std::to_string(index);
    if (!json.is_object()) throw std::invalid_argument(where + " is not an object");
    AnimationEvent event;
    event.time = json.contains("time") ? FiniteNumber(json["time"], where + " time") : 0.0f;
    if (event.time < 0.0f) throw std::invalid_argument(where + " comes before the clip starts");
    if (!json.contains("function") || !json["function"].is_string() ||
        json["function"].get<std::string>().empty())
        throw std::invalid_argument(where + ": no function");
    event.function = json["function"].get<std::string>();
    if (json.contains("argument")) {
        const nlohmann::json& a = json["argument"];
        // Set apart from the text so that an empty string argument can be told from no argument.
        event.argument.present = true;
        if (a.is_string()) {
            event.argument.text = a.get<std::string>();
        } else if (a.is_number()) {
            // A number fills both forms: 3 gives number 3.0 and text "3". A text argument leaves
            // number at 0, even if the text looks like a number.
            event.argument.number = FiniteNumber(a, where + " argument");
            event.argument.text = a.dump();
        } else {
            throw std::invalid_argument(where + ": the argument is neither text nor a number");
        }
    }
    return event;
}

}  // namespace

// A key missing from the JSON leaves its member as it was, while a list that is present replaces
// the old one entirely. The length is taken as given and not worked out from the keys.
void AnimationClip::FromJson(const nlohmann::json& json) {
    if (json.contains("length")) {
        length = FiniteNumber(json["length"], "length");
        if (length < 0.0f) throw std::invalid_argument("length is negative");
    }
    if (json.contains("loop")) {
        if (!json["loop"].is_boolean()) throw std::invalid_argument("loop is not true or false");
        loop = json["loop"].get<bool>();
    }
    if (json.contains("tracks")) {
        if (!json["tracks"].is_array()) throw std::invalid_argument("tracks is not a list");
        tracks.clear();
        for (std::size_t i = 0; i < json["tracks"].size(); ++i)
            tracks.push_back(ReadTrack(json["tracks"][i], i));
    }
    if (json.contains("events")) {
        if (!json["events"].is_array()) throw std::invalid_argument("events is not a list");
        events.clear();
        for (std::size_t i = 0; i < json["events"].size(); ++i)
            events.push_back(ReadEvent(json["events"][i], i));
        // Animator fires events in list order, so the list must be in time order. The stable sort
        // keeps events with equal times in the order they were written.
        std::stable_sort(events.begin(), events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
}

}  // namespace engine
