#pragma once
// The car framework's older component singleton (cameras, effects, the menu camera, the window
// controller). The first T to wake becomes the instance, survives scene changes when
// dontDestroyOnLoad is set, and runs AwakeSingleton. A later T loses only its T component (the
// object and its other components stay) and never runs AwakeSingleton. Instance() never creates
// one; it reads null before the first one woke and after the instance was destroyed, after which
// the next T to wake takes over. The instance is the engine's T service, so a new engine has none.
//
// Global namespace, as the rest of the car framework; inside namespace Orrindale write ::Singleton.
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

template <class T>
class Singleton : public engine::Component {
public:
    bool dontDestroyOnLoad = false;

    static T* Instance() { return engine::FindService<T>(); }

protected:
    virtual void AwakeSingleton() = 0;

private:
    void Awake() final {
        if (!Instance()) {
            engine::Engine::Current().Services().Provide<T>(*static_cast<T*>(this), this);
            if (dontDestroyOnLoad) engine::GameObject::DontDestroyOnLoad(gameObject());
            AwakeSingleton();
        } else {
            engine::GameObject::Destroy(*this);
        }
    }
};
