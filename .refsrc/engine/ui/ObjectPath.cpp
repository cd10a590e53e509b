/*
 * Builds an object's path by climbing to its root, and finds objects by comparing such paths
 * segment by segment from the end. Find() walks the trees of all loaded scenes and the persistent
 * one, building a path for each active object it meets, so its cost grows with the number of
 * objects and their depth.
 */
#include "engine/ui/ObjectPath.h"

#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// The object's segment among its siblings: its name, with its index among those sharing it.
std::string Segment(const GameObject& object) {
    const Transform* parent = object.transform().parent();
    int same = 0, index = 0;
    auto count = [&](const GameObject& sibling) {
        if (sibling.name() != object.name()) return;
        // The count so far is the object's index: the second of three siblings named "Row" gets 1.
        if (&sibling == &object) index = same;
        ++same;
    };
    if (parent != nullptr) {
        for (int i = 0; i < parent->childCount(); ++i) count(parent->GetChild(i)->gameObject());
    } else if (const Scene* scene = object.scene(); scene != nullptr) {
        // A root has no parent to list its siblings, so the scene's other roots take that part.
        for (const auto& root : scene->rootObjects()) count(*root);
    }
    if (same < 2) return object.name();
    return object.name() + "[" + std::to_string(index) + "]";
}

// The views point into the caller's string, which must outlive them. There is at least one
// segment: "" gives one empty segment, and "A//B" gives "A", "" and "B".
std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        out.push_back(path.substr(start, slash == std::string_view::npos ? slash : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return out;
}

// A wanted segment matches the same segment, and one without an index matches any index of it:
// "Row" matches "Row[1]", so a bare name among same-named siblings reports all of them.
bool SegmentMatches(std::string_view have, std::string_view want) {
    // Keeps back() below off an empty view, and makes an empty suffix or a doubled slash match
    // nothing.
    if (want.empty()) return false;
    if (have == want) return true;
    // The + 2 stands for the brackets and demands something between them: "Row" needs more than 5
    // characters, so "Row[1]" passes and "Row[]" does not.
    return want.back() != ']' && have.size() > want.size() + 2 && have.substr(0, want.size()) == want &&
           have[want.size()] == '[' && have.back() == ']';
}

void CollectActive(GameObject& object, const std::string& suffix, std::vector<GameObject*>& out) {
    // Stops the whole branch, whereas an object whose path merely differs is still searched below.
    if (!object.activeInHierarchy() || object.IsBeingDestroyed()) return;
    if (ObjectPath::EndsWith(ObjectPath::Of(object), suffix)) out.push_back(&object);
    const Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i) CollectActive(t.GetChild(i)->gameObject(), suffix, out);
}

}  // namespace

std::string ObjectPath::Of(const GameObject& object) {
    std::string path = Segment(object);
    for (const Transform* t = object.transform().parent(); t != nullptr; t = t->parent())
        path = Segment(t->gameObject()) + "/" + path;
    return path;
}

bool ObjectPath::EndsWith(const std::string& path, const std::string& suffix) {
    const std::vector<std::string_view> have = Split(path), want = Split(suffix);
    if (want.empty() || want.size() > have.size()) return false;
    // Lines up the last segments: with four in the path and two wanted, indices 2 and 3 are
    // compared.
    for (size_t i = 0; i < want.size(); ++i)
        if (!SegmentMatches(have[have.size() - want.size() + i], want[i])) return false;
    return true;
}

std::vector<GameObject*> ObjectPath::Find(const std::string& suffix) {
    std::vector<GameObject*> out;
    Engine* engine = Engine::TryCurrent();
    if (engine == nullptr) return out;
    std::vector<Scene*> scenes = engine->loadedScenes();
    scenes.push_back(&engine->persistentScene());
    for (Scene* scene : scenes)
        for (const auto& root : scene->rootObjects()) CollectActive(*root, suffix, out);
    return out;
}

}  // namespace engine
