#pragma once
// The cars the game ships (assets/cars), for choosing one by what a player types: its id
// ("3") or its file name ("kite").
#include <string>
#include <string_view>
#include <vector>

namespace Orrindale::Kestova::Data {
class CarPreset;
}

namespace kestova::scenes {

class CarCatalog {
public:
    using Preset = Orrindale::Kestova::Data::CarPreset;

    // Every car, by id ascending.
    static std::vector<Preset*> All();
    // The car with that id or file name, or null.
    static Preset* Find(std::string_view idOrName);
    // The car a scene opened on its own gets when none is asked for: the lowest id.
    static Preset* Default();
    // "kite" for cars/kite.
    static std::string FileName(const Preset& car);
};

}  // namespace kestova::scenes
