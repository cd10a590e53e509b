#pragma once
// A race so far, or a track's stored records, as the revive offer compares them.
struct ReviveStats {
    int BestDriftScore = 0;
    int TotalScore = 0;
    float Distance = 0.0f;  // fraction of the route, 0 to 1
};
