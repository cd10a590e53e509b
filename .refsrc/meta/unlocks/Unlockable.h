#pragma once
// The next thing the player can work towards unlocking (UnlockSystem::NextUnlockable): a category
// or a track, the trophy still missing for it, and the tracks where that trophy is missing.
#include <vector>

#include "meta/unlocks/Trophy.h"

namespace Orrindale::Kestova {

class TrackCategory;
class TrackData;

struct Unlockable {
    TrackCategory* Category = nullptr;  // exactly one of Category and Track is set
    TrackData* Track = nullptr;
    ::Orrindale::Kestova::Trophy Trophy = ::Orrindale::Kestova::Trophy::None;
    std::vector<TrackData*> Missing;  // a track's Missing holds its previous track (null: none)
};

}  // namespace Orrindale::Kestova
