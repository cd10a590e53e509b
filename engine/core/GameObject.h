#pragma once
// A scene object: a name, a tag, a physics layer, an active flag, one Transform and the
// components it owns. A parent object owns its children; a Scene owns its root objects.
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class Engine;

class GameObject : public Object {
public:
    // Creates an object at the root of the active scene (or under `parent`).
    static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    bool IsBeingDestroyed() const { return markedForDestroy_; }

    // Adds a component; on an active object its Awake and OnEnable run inside this call.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }

    // The answers are kept per asked type until the object's components change (one is added,
    // marked for destroy or removed): the interface and the cars ask the same objects for the same
    // types every frame, and the cast through the class tree is what such a walk costs.
    template <class T>
    T* GetComponent() const {
        const std::type_info* type = &typeid(T);
        for (const Lookup& l : lookups_)
            if (l.type == type) return static_cast<T*>(l.found);
        T* found = nullptr;
        for (const auto& c : components_)
            if (!c->markedForDestroy_)
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    found = t;
                    break;
                }
        if (markedForDestroy_) return found;
        if (lookups_.size() >= kMaxLookups) lookups_.clear();
        lookups_.push_back({type, const_cast<std::remove_const_t<T>*>(found)});
        return found;
    }
    template <class T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->markedForDestroy_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive children only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o != nullptr; o = o->parentObject())
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject* parentObject() const;

    // Deferred to the end of the frame. The object gets no further Start or Update from now on.
    static void Destroy(GameObject& object, float delaySeconds = 0.0f);
    static void Destroy(Component& component, float delaySeconds = 0.0f);
    // Keeps a root object (and its children) alive across scene loads.
    static void DontDestroyOnLoad(GameObject& object);

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;
    friend class Component;

    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> component);
    std::unique_ptr<GameObject> DetachFromOwner();
    void SetSceneRecursive(Scene* scene);
    // Recomputes the cached hierarchy flag below this object and runs the hooks of the change.
    void RefreshActiveInHierarchy(bool wasActive);
    void SetHierarchyFlag(bool parentActive);
    void MarkForDestroyRecursive();

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components_)
            if (!c->markedForDestroy_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const auto& child : children_) child->CollectInChildren(out, includeInactive);
    }

    Transform transform_{*this};
    Scene* scene_ = nullptr;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;  // cached: own flag and every parent's
    bool markedForDestroy_ = false;
    // GetComponent's answers since the components last changed (null ones too); none are kept
    // for an object on its way out. Declared before the components, so it outlives them.
    struct Lookup {
        const std::type_info* type;
        void* found;
    };
    static constexpr std::size_t kMaxLookups = 16;
    mutable std::vector<Lookup> lookups_;
    void ComponentsChanged() { lookups_.clear(); }
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

}  // namespace engine
