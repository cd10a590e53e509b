#pragma once
// What the results screen's race graph plots along the road: the car's speed every 10 m, each
// banked drift where it ended (its points and its multiplier), and where the car crashed or passed
// traffic closely. Distances are metres along the route.
#include <vector>

struct RaceGraph {
    static constexpr float kSampleSpacing = 10.0f;

    struct Sample {
        float Distance = 0.0f;
        float Speed = 0.0f;  // km/h
    };
    struct Drift {
        float Distance = 0.0f;
        int Points = 0;
        int Multiplier = 1;
    };
    enum class MarkKind { Crash, CloseOvertake };
    struct Mark {
        float Distance = 0.0f;
        MarkKind Kind = MarkKind::Crash;
    };

    float Length = 0.0f;  // the route's length, 0 when unknown
    std::vector<Sample> Samples;
    std::vector<Drift> Drifts;
    std::vector<Mark> Marks;

    bool Empty() const { return Samples.empty() && Drifts.empty() && Marks.empty(); }
};
