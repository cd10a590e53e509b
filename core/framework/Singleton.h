#pragma once
// The car framework's older component singleton (cameras, effects, the menu camera, the window
// controller). The first T to wake becomes the instance, survives scene changes when
// dontDestroyOnLoad is set, and runs AwakeSingleton. A later T loses only its T component (the
// object and its other components stay) and never runs AwakeSingleton. Instance() never creates
// one; it reads null before the first one woke and after the instance was destroyed, after which
// the next T to wake takes over.
//
// Global namespace, as the rest of the car framework; inside namespace Orrindale write ::Singleton.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

template <class T>
class Singleton : public engine::Component {
public:
    bool dontDestroyOnLoad = false;

    static T* Instance() { return instance.get(); }

protected:
    virtual void AwakeSingleton() = 0;

    static inline engine::Ref<T> instance;

private:
    void Awake() final {
        if (!instance) {
            instance = static_cast<T*>(this);
            if (dontDestroyOnLoad) engine::GameObject::DontDestroyOnLoad(gameObject());
            AwakeSingleton();
        } else {
            engine::GameObject::Destroy(*this);
        }
    }
};
