#pragma once
// A reference from one data asset to another, written in JSON as the other asset's path. The target
// is loaded (through Resources, by the class its file names) when the reference is read, so loading
// an asset loads what it refers to, as the editor's serialisation does. T may be incomplete where
// the reference is declared: only get() needs the full class, which lets a lower layer hold
// references to classes of a higher one (the balance settings list the car definitions).
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/ScriptableObject.h"

namespace engine {

template <class T>
class AssetReference {
public:
    AssetReference() = default;
    explicit AssetReference(ScriptableObject* asset) { Set(asset); }

    // Loads the asset at `path`; an empty path clears the reference. False (the failure logged by
    // Resources) when nothing could be loaded.
    bool Load(std::string_view path) {
        path_ = std::string(path);
        asset_ = path_.empty() ? nullptr : Resources::LoadAsset(path_);
        return path_.empty() || asset_;
    }
    void Set(ScriptableObject* asset) {
        asset_ = asset;
        path_ = asset ? asset->assetPath() : std::string();
    }

    const std::string& path() const { return path_; }
    ScriptableObject* asset() const { return asset_.get(); }
    // Null when unset, destroyed, or of another class than T.
    T* get() const { return dynamic_cast<T*>(asset_.get()); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    std::string path_;
    Ref<ScriptableObject> asset_;
};

}  // namespace engine
