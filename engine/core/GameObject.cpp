/*
 * Keeps the ownership tree of scene objects and the activity flags cached on it. An object is held
 * by unique_ptr in its parent's child list or in its scene's root list, so detaching it moves that
 * pointer out. Activity is stored as the object's own flag and as a hierarchy flag pushed down to
 * descendants; the engine is told only when the latter flips. Creation, destruction requests and
 * persistence are handed to the current Engine.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

GameObject::GameObject(std::string name) {
    SetName(std::move(name));
}

GameObject::~GameObject() {
    // Children and components go with us; mark them dead before any memory is released so that
    // references between them read null during teardown.
    MarkDead();
    // With this set GetComponent stores no more answers, so a lookup made during teardown leaves
    // no pointer behind in the cache.
    markedForDestroy_ = true;
    ComponentsChanged();
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
    return Engine::Current().NewObject(std::move(name), parent);
}

GameObject* GameObject::parentObject() const {
    return transform_.parent() ? &transform_.parent()->gameObject() : nullptr;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("A layer must lie between 0 and 31.");
        return;
    }
    layer_ = layer;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    // Null answers are cached too, so a type asked for earlier and not found would stay missing
    // without this.
    ComponentsChanged();
    Engine& engine = Engine::Current();
    if (scene_ == nullptr || scene_ == engine.templateScene()) return;  // templates never run
    engine.Register(c);
    if (activeInHierarchy_ && !engine.buildingScene()) engine.WakeComponent(c);
}

std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
    auto& list = transform_.parent() ? transform_.parent()->gameObject().children_ : scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
    // Moved out before the erase, which would otherwise delete this object. The object must still
    // be in its owner's list.
    std::unique_ptr<GameObject> self = std::move(*it);
    list.erase(it);
    return self;
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_) child->SetSceneRecursive(scene);
}

void GameObject::SetHierarchyFlag(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    for (auto& child : children_) child->SetHierarchyFlag(activeInHierarchy_);
}

void GameObject::RefreshActiveInHierarchy(bool wasActive) {
    const GameObject* parent = parentObject();
    SetHierarchyFlag(parent ? parent->activeInHierarchy_ : true);
    if (wasActive == activeInHierarchy_) return;
    Engine& engine = Engine::Current();
    if (activeInHierarchy_)
        engine.OnActivated(*this);
    else
        engine.OnDeactivated(*this);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Taken before the flag changes. Under an inactive parent it is false before and after, so no
    // hook runs.
    const bool wasActive = activeInHierarchy_;
    activeSelf_ = active;
    RefreshActiveInHierarchy(wasActive);
}

void GameObject::MarkForDestroyRecursive() {
    markedForDestroy_ = true;
    for (auto& c : components_) c->markedForDestroy_ = true;
    // Cached answers may point at components marked just now, which lookups must skip.
    ComponentsChanged();
    for (auto& child : children_) child->MarkForDestroyRecursive();
}

void GameObject::Destroy(GameObject& object, float delaySeconds) {
    Engine::Current().MarkForDestroy(object, delaySeconds);
}

void GameObject::Destroy(Component& component, float delaySeconds) {
    Engine::Current().MarkForDestroy(component, delaySeconds);
}

void GameObject::DontDestroyOnLoad(GameObject& object) {
    Engine::Current().MakePersistent(object);
}

}  // namespace engine
