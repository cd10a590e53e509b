/*
 * Holds the ordered category table and its lookups, which pass over empty slots.
 */
#include "meta/unlocks/TrackCategories.h"

#include "engine/core/JsonFields.h"

namespace Orrindale::Kestova {

void TrackCategories::Set(std::size_t index, TrackCategory* category) {
    // Setting index 4 in a table of two grows it to five and leaves slots 2 and 3 empty.
    if (index >= Categories.size()) Categories.resize(index + 1);
    Categories[index].Set(category);
}

TrackCategory* TrackCategories::Find(std::uint32_t id) const {
    for (const auto& category : Categories)
        if (category && category->Id == id) return category.get();
    return nullptr;
}

// Empty slots are dropped, so a position in this result can differ from the index in Categories.
std::vector<TrackCategory*> TrackCategories::All() {
    std::vector<TrackCategory*> all;
    if (const TrackCategories* table = Instance())
        for (const auto& category : table->Categories)
            if (category) all.push_back(category.get());
    return all;
}

void TrackCategories::FromJson(const nlohmann::json& json) {
    engine::ReadField(json, "Categories", Categories);
}

}  // namespace Orrindale::Kestova
