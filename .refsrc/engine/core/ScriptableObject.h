#pragma once
// A data asset: an object read from a JSON file under the resource root and shared by everyone who
// loads the same path (see Resources). Classes declare ENGINE_ASSET(Class) so that files can name
// them in their "type" field.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/core/AssetTypes.h"
#include "engine/core/Object.h"

namespace engine {

class ScriptableObject : public Object {
public:
    ScriptableObject() = default;
    ScriptableObject(const ScriptableObject&) = default;
    ~ScriptableObject() override = default;

    // Reads the fields the document names; the others keep their values, so a partial document (a
    // remote override) changes exactly what it names. A wrongly typed field throws the JSON
    // library's exception, which the loader reports as an unreadable asset.
    virtual void FromJson(const nlohmann::json& json);
    // Runs once the fields are read, before the loader hands the asset out.
    virtual void OnLoad() {}

    virtual std::string_view AssetType() const { return TypeName<ScriptableObject>(); }
    // Path below the resource root, without ".json" ("cars/Kestrel"); empty for assets made in code.
    const std::string& assetPath() const { return assetPath_; }

private:
    friend class Resources;
    void Retire() { MarkDead(); }

    std::string assetPath_;
};

}  // namespace engine

// Inside a data-asset class: registers it under its full type name and reports that name.
#define ENGINE_ASSET(Class)                                                                    \
public:                                                                                        \
    std::string_view AssetType() const override {                                              \
        return ::engine::TypeName<Class>();                                                    \
    }                                                                                          \
                                                                                               \
private:                                                                                       \
    static inline const bool engineAssetRegistered_ = ::engine::AssetTypes::Register<Class>(); \
                                                                                               \
private:
