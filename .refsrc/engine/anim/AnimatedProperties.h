#pragma once
// The properties an animation track can drive, by name, with the number of values each takes.
// The engine's own: "position", "scale" (the transform's local x y z), "rotation" (degrees about
// the local z axis, counter-clockwise seen from the front: the turn of a flat widget), "active" (the
// object is active while the value is at least 0.5), "Light.intensity", "Light.color" (r g b a).
// Other layers register theirs (a widget's anchored position, size, colour, fill, group alpha) with
// Register before any clip plays.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

class AnimatedProperties {
public:
    static constexpr int kMaxComponents = 4;
    struct Property {
        int components = 1;
        // Reads the current value into values[0 .. components); false when the object lacks what
        // the property needs (a light, a widget).
        std::function<bool(GameObject&, float* values)> get;
        std::function<void(GameObject&, const float* values)> set;
    };

    // Replaces a property of the same name. `components` is 1 to kMaxComponents.
    static void Register(std::string name, Property property);
    static const Property* Find(std::string_view name);
};

}  // namespace engine
