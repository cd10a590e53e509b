#pragma once
// Turns the numeric customization ids read from a file into car and part references, on every
// profile change while enabled. Cars and parts come from the visual-parts seam.
#include "saves/Profile.h"
#include "saves/SaveSeams.h"

namespace Orrindale::Kestova::Saves {

class Saves {
public:
    Saves() = default;
    Saves(const Saves&) {}  // a copy starts unsubscribed
    Saves& operator=(const Saves&) = delete;
    ~Saves() { Disable(); }

    // Subscribes to (unsubscribes from) PlayerProfile's OnProfileChange; enabling twice
    // subscribes once.
    void Enable();
    void Disable();
    bool Enabled() const { return enabled_; }

    // Rebuilds CarCustomizations and CarCustomizationsOnWay from the stored ids. Entries whose car
    // is unknown are left out; an id without a part gives no part (stock).
    static void Rebuild(Profile& profile, const IVisualParts& parts);

private:
    void OnProfileChange();

    bool enabled_ = false;
};

}  // namespace Orrindale::Kestova::Saves
