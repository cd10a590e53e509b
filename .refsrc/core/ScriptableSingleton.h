#pragma once
// A data asset that exists exactly once (the track-category table). Instance() loads every T in
// the resource folder "Singletons" on first use and keeps the first one in path order. When there
// is none it logs "Could not load any resource of type {0} as a singleton." and gives null:
// there is no fallback, and callers stop what they were doing.
#include <fmt/format.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/ScriptableObject.h"
#include "engine/core/TypeName.h"

namespace Orrindale {

template <class T>
class ScriptableSingleton : public engine::ScriptableObject {
public:
    static constexpr const char* kFolder = "Singletons";

    static T* Instance() {
        if (Self) return Self.get();
        std::vector<T*> all = engine::Resources::LoadAll<T>(kFolder);
        if (all.empty()) {
            engine::Log::Error(fmt::format("Could not load any resource of type {0} as a singleton.",
                                           engine::TypeName<T>()));
            return nullptr;
        }
        // Resources keeps loaded assets for the whole process, so Self is never unloaded under us.
        Self = all.front();
        return Self.get();
    }

protected:
    static inline engine::Ref<T> Self;
};

}  // namespace Orrindale
