#pragma once
// The registry of data-asset classes, by their full type name. An asset file names its class in
// its "type" field; the loader creates the object through this table. Classes join it through
// ENGINE_ASSET (see ScriptableObject.h) in every translation unit that includes their header, and
// Resources::Load<T> adds T itself, so a class is known before any file of it is read.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/TypeName.h"

namespace engine {

class ScriptableObject;

struct AssetType {
    std::string_view name;
    const std::type_info* type = nullptr;
    std::unique_ptr<ScriptableObject> (*create)() = nullptr;  // null for abstract classes
    // Throws a null pointer of the class. Whether `catch (Base*)` takes it tells whether the class
    // derives from Base, without creating an object (and running its constructor) to find out.
    void (*throwPointer)() = nullptr;
};

class AssetTypes {
public:
    template <class T>
    static bool Register() {
        static_assert(std::is_base_of_v<ScriptableObject, T>,
                      "data assets derive from engine::ScriptableObject");
        AssetType t;
        t.name = TypeName<T>();
        t.type = &typeid(T);
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            t.create = []() -> std::unique_ptr<ScriptableObject> { return std::make_unique<T>(); };
        t.throwPointer = [] { throw static_cast<T*>(nullptr); };
        return Add(t);
    }

    static const AssetType* Find(std::string_view name);

    template <class Base>
    static bool IsA(const AssetType& type) {
        try {
            type.throwPointer();
        } catch (Base*) {
            return true;
        } catch (...) {
        }
        return false;
    }

private:
    static bool Add(const AssetType& type);
};

}  // namespace engine
