/*
 * Sorts the game's car presets by id and picks one from them by id, by file name or as the lowest
 * id; each call loads and sorts the list again.
 */
#include "scenes/CarCatalog.h"

#include <algorithm>
#include <charconv>

#include "car/definition/DataCarPreset.h"
#include "engine/core/Resources.h"

namespace kestova::scenes {

std::vector<CarCatalog::Preset*> CarCatalog::All() {
    std::vector<Preset*> cars = Preset::LoadAll();
    std::stable_sort(cars.begin(), cars.end(),
                     [](const Preset* a, const Preset* b) { return a->Id() < b->Id(); });
    return cars;
}

CarCatalog::Preset* CarCatalog::Find(std::string_view idOrName) {
    int id = 0;
    const char* end = idOrName.data() + idOrName.size();
    const auto [ptr, ec] = std::from_chars(idOrName.data(), end, id);
    // The whole text must parse as a number to count as an id: "3" looks for id 3, while "3x"
    // stops at the x and is compared with file names.
    const bool numeric = ec == std::errc() && ptr == end;
    for (Preset* car : All())
        if ((numeric && car->Id() == id) || (!numeric && FileName(*car) == idOrName)) return car;
    return nullptr;
}

CarCatalog::Preset* CarCatalog::Default() {
    const std::vector<Preset*> cars = All();
    return cars.empty() ? nullptr : cars.front();
}

std::string CarCatalog::FileName(const Preset& car) {
    const std::string& path = car.assetPath();
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace kestova::scenes
