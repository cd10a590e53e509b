#pragma once
// Component base of the one-per-game services (save system, upgrades, daily tasks, adverts ...).
//
// GetInstance() finds the live T components of the loaded scenes; the first one becomes the
// instance and survives scene changes, every further one loses its scene object. With none, a new
// object named after T's full type name ("Orrindale::Kestova::SaveSystem") is made to carry it.
// A copy that wakes up while another instance exists marks itself IsDuplicate and removes its
// whole object, so the same service placed in a scene loaded again goes away by itself. Derived
// classes call Singleton::Awake() first and skip their own start-up when IsDuplicate is set.
// The instance is the engine's T service: it reads null once destroyed, and a new engine has none.
#include <string>
#include <vector>

#include "core/BaseBehaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"

namespace Orrindale {

template <class T>
class Singleton : public BaseBehaviour {
public:
    bool IsDuplicate = false;

    static T* GetInstance() {
        if (T* current = engine::FindService<T>()) return current;
        return CreateInstance();
    }

    void Awake() override {
        BaseBehaviour::Awake();
        T* current = GetInstance();
        if (current != nullptr && static_cast<const engine::Object*>(current) != this) {
            IsDuplicate = true;
            engine::GameObject::Destroy(gameObject());
        }
    }

protected:
    static T* CreateInstance() {
        // The search includes a component whose creation hook is running, so the first one to wake
        // finds itself.
        std::vector<T*> found = engine::Engine::Current().FindObjectsOfType<T>();
        if (found.empty()) {
            engine::GameObject& object = engine::GameObject::Create(std::string(engine::TypeName<T>()));
            found.push_back(&object.template AddComponent<T>());
        }
        T* instance = found.front();
        engine::Engine::Current().Services().Provide<T>(*instance, instance);
        engine::GameObject::DontDestroyOnLoad(instance->gameObject());
        for (std::size_t i = 1; i < found.size(); ++i) engine::GameObject::Destroy(found[i]->gameObject());
        return instance;
    }
};

}  // namespace Orrindale
