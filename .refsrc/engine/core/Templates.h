#pragma once
// Templates by name: scene code registers how to build one, and whoever needs it asks by name from
// anywhere (the loading screen, the interface sound player). A template is built the first time it
// is asked for, on the current engine (Engine::CreateTemplate), and kept for that engine's life;
// each engine has its own registrations.
#include <functional>
#include <string>

namespace engine {

class GameObject;

class Templates {
public:
    using Builder = std::function<void(GameObject& root)>;

    // A later registration under the same name replaces the earlier one (and a template already
    // built from it is built again when next asked for).
    static void Register(const std::string& name, Builder build);
    static bool IsRegistered(const std::string& name);
    // The template, built on first use; null for a name nobody registered.
    static GameObject* Find(const std::string& name);
};

}  // namespace engine
