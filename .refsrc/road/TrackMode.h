#pragma once

namespace Orrindale::Kestova {

// How a race on a track is played. There is deliberately no value 0.
enum class TrackMode : int {
    Standard = 1,
    Training = 2,
    LongDrift = 3,
    GoldenGates = 4,
    SilverGates = 5,
};

}  // namespace Orrindale::Kestova
