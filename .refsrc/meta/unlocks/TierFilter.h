#pragma once
// The car screen's filter: once a category is selected, only cars whose tier the category's tier
// allows may start a race there (the start button reads "LOW TIER" for the others).
#include "engine/core/Component.h"

namespace Orrindale::Kestova {

namespace Data {
class CarPreset;
}
class TrackCategory;

class TierFilter : public engine::Component {
    ENGINE_COMPONENT(TierFilter)
public:
    const TrackCategory* Category = nullptr;

    void SelectCategory(const TrackCategory* category) { Category = category; }
    // True with no category selected, else whether the category's tier allows the car's tier.
    bool Check(const Data::CarPreset& car) const;
};

}  // namespace Orrindale::Kestova
