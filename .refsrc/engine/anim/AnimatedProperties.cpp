/*
 * Keeps one process-wide table from property name to a getter and setter that move values between
 * a GameObject and a plain float array. The built-in entries are made on first access; Register
 * adds to or replaces them, and Find hands out pointers into the table. Callers size their arrays
 * by the entry's component count.
 */
#include "engine/anim/AnimatedProperties.h"

#include <algorithm>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"

namespace engine {

namespace {

using Table = std::map<std::string, AnimatedProperties::Property, std::less<>>;

// Builds a three-value property from a pair of Transform accessors. The lambdas capture plain
// function pointers, so the accessors passed in must capture nothing themselves.
AnimatedProperties::Property Vector(Vector3 (*read)(const Transform&),
                                    void (*write)(Transform&, const Vector3&)) {
    return {3,
            [read](GameObject& o, float* v) {
                const Vector3 p = read(o.transform());
                v[0] = p.x, v[1] = p.y, v[2] = p.z;
                return true;
            },
            [write](GameObject& o, const float* v) { write(o.transform(), Vector3(v[0], v[1], v[2])); }};
}

// The table is a function-local static, so a Register call from another source file's static
// initialiser still finds it built, with the built-in names already in place.
Table& Properties() {
    static Table table = [] {
        Table t;
        t["position"] = Vector([](const Transform& tr) { return tr.localPosition(); },
                               [](Transform& tr, const Vector3& p) { tr.SetLocalPosition(p); });
        t["scale"] = Vector([](const Transform& tr) { return tr.localScale(); },
                            [](Transform& tr, const Vector3& s) { tr.SetLocalScale(s); });
        t["rotation"] = {1,
                         [](GameObject& o, float* v) {
                             v[0] = o.transform().localEulerAngles().z;
                             return true;
                         },
                         [](GameObject& o, const float* v) {
                             // The three angles are read back first so that writing z leaves the
                             // turn about x and y as it was.
                             Vector3 e = o.transform().localEulerAngles();
                             e.z = v[0];
                             o.transform().SetLocalEulerAngles(e);
                         }};
        t["active"] = {1,
                       [](GameObject& o, float* v) {
                           v[0] = o.activeSelf() ? 1.0f : 0.0f;
                           return true;
                       },
                       [](GameObject& o, const float* v) { o.SetActive(v[0] >= 0.5f); }};
        t["Light.intensity"] = {1,
                                [](GameObject& o, float* v) {
                                    // Without a Light the getter leaves v untouched and returns
                                    // false, and the setter below does nothing.
                                    const Light* light = o.GetComponent<Light>();
                                    if (light) v[0] = light->intensity;
                                    return light != nullptr;
                                },
                                [](GameObject& o, const float* v) {
                                    if (Light* light = o.GetComponent<Light>()) light->intensity = v[0];
                                }};
        t["Light.color"] = {4,
                            [](GameObject& o, float* v) {
                                const Light* light = o.GetComponent<Light>();
                                if (light)
                                    v[0] = light->color.r, v[1] = light->color.g, v[2] = light->color.b,
                                    v[3] = light->color.a;
                                return light != nullptr;
                            },
                            [](GameObject& o, const float* v) {
                                if (Light* light = o.GetComponent<Light>())
                                    light->color = Color(v[0], v[1], v[2], v[3]);
                            }};
        return t;
    }();
    return table;
}

}  // namespace

void AnimatedProperties::Register(std::string name, Property property) {
    // A count of 0 becomes 1 and 6 becomes 4. The upper bound matters because Animator samples
    // into fixed arrays of kMaxComponents floats.
    property.components = std::clamp(property.components, 1, kMaxComponents);
    Properties()[std::move(name)] = std::move(property);
}

// Returns null for an unknown name. The pointer stays good after later registrations: map entries
// do not move, nothing erases them, and registering the same name again assigns into the existing
// entry.
const AnimatedProperties::Property* AnimatedProperties::Find(std::string_view name) {
    const Table& table = Properties();
    const auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

}  // namespace engine
