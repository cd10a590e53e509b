#include "engine/anim/AnimationEvents.h"

#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
std::multimap<std::string, AnimationEvents::Handler, std::less<>>& Handlers() {
    static std::multimap<std::string, AnimationEvents::Handler, std::less<>> handlers;
    return handlers;
}
}  // namespace

bool AnimationEvents::Register(std::string name, Handler handler) {
    Handlers().emplace(std::move(name), std::move(handler));
    return true;
}

int AnimationEvents::Dispatch(GameObject& object, std::string_view name,
                              const AnimationEventArgument& argument) {
    const auto [first, last] = Handlers().equal_range(name);
    if (first == last) return 0;
    // A snapshot: an operation may add or remove components.
    std::vector<Component*> components;
    for (const auto& c : object.components()) components.push_back(c.get());
    int called = 0;
    for (Component* c : components) {
        if (!c->enabled()) continue;
        for (auto it = first; it != last; ++it)
            if (it->second(*c, argument)) {
                ++called;
                break;  // one call per component, even when a base class registered the name too
            }
    }
    return called;
}

}  // namespace engine
