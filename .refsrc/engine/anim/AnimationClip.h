#pragma once
// A clip of an animation state machine: keyframed tracks that drive properties of the animator's
// object or of objects below it, and events that call named operations at given times. A data
// asset ("type": "engine::AnimationClip"):
//
//   {"length": 0.5, "loop": false,
//    "tracks": [{"path": "Panel/Title", "property": "scale", "step": false,
//                "keys": [[0, 0.8, 0.8, 1], [0.25, 1.1, 1.1, 1], [0.5, 1, 1, 1]]}],
//    "events": [{"time": 0, "function": "PauseTime"}, {"time": 0.5, "function": "End", "argument": "x"}]}
//
// A key is its time followed by one value per component of the property (AnimatedProperties);
// values between keys are joined by straight lines, or held until the next key with "step".
// "path" names the object from the animator's: child names joined by "/", "" for the object
// itself. Events fire in time order; an event at 0 fires as the state is entered.
#include <string>
#include <vector>

#include "engine/core/ScriptableObject.h"
#include "engine/math/AnimationCurve.h"

namespace engine {

struct AnimationEventArgument {
    bool present = false;
    std::string text;     // the argument as written ("x", or a number's text)
    float number = 0.0f;  // its value when it is a number
};

struct AnimationEvent {
    float time = 0.0f;
    std::string function;
    AnimationEventArgument argument;
};

struct AnimationTrack {
    std::string path;
    std::string property;
    std::vector<AnimationCurve> components;  // one curve per component of the property
    bool step = false;
};

class AnimationClip : public ScriptableObject {
    ENGINE_ASSET(AnimationClip)
public:
    float length = 0.0f;  // seconds
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // sorted by time

    // Throws std::invalid_argument naming the track, key or event at fault; the loader reports it.
    void FromJson(const nlohmann::json& json) override;
};

}  // namespace engine
