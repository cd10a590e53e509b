#pragma once
// Files every car definition into the `Cars` of the tier it names (assets/CarTiers/<Tier>), in
// load order and once: a hook on the car definitions catches each car as it loads, and the cars
// already loaded when the hook goes in are filed first. A car naming no known tier is logged.
namespace Orrindale::Kestova {

class CarTiers {
public:
    // Installs the hook (once for the process) and files every car of the catalogue.
    static void Install();
};

}  // namespace Orrindale::Kestova
