#pragma once
// The career's categories in play order: one asset in assets/Singletons/, loaded on first use.
#include <cstddef>
#include <vector>

#include "core/ScriptableSingleton.h"
#include "engine/core/AssetReference.h"
#include "meta/unlocks/TrackCategory.h"

namespace Orrindale::Kestova {

class TrackCategories : public ScriptableSingleton<TrackCategories> {
    ENGINE_ASSET(TrackCategories)
public:
    std::vector<engine::AssetReference<TrackCategory>> Categories;

    std::size_t Length() const { return Categories.size(); }
    TrackCategory* operator[](std::size_t index) const {
        return index < Categories.size() ? Categories[index].get() : nullptr;
    }
    void Set(std::size_t index, TrackCategory* category);
    // The first category with that Id, or null.
    TrackCategory* Find(std::uint32_t id) const;

    // Instance()'s categories, or none when the table is missing (Length 0).
    static std::vector<TrackCategory*> All();

    void FromJson(const nlohmann::json& json) override;
    // Tests put a table of their own in place of the assets' one (null: load it again).
    static void Override(TrackCategories* table) { Self = table; }
};

}  // namespace Orrindale::Kestova
