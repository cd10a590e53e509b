#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "scenes/track/Terrain.h"

namespace {

using kestova::scenes::RoadSampler;

RoadSampler::Sample At(float x, float z) {
    RoadSampler::Sample s;
    s.position = engine::Vector3(x, 0.0f, z);
    return s;
}

// A winding road of 2 m steps crossing cells and negative coordinates, with a far spur.
RoadSampler Winding() {
    RoadSampler road;
    for (int i = 0; i < 900; ++i) {
        const float t = static_cast<float>(i) * 2.0f;
        road.Add(At(-700.0f + t * 0.8f, 300.0f * std::sin(t / 260.0f) - 40.0f));
    }
    road.Add(At(2400.0f, 2400.0f));
    return road;
}

float PlanDistance(const RoadSampler::Sample& s, float x, float z) {
    const float dx = s.position.x - x, dz = s.position.z - z;
    return std::sqrt(dx * dx + dz * dz);
}

TEST(RoadSamplerTest, NearestAndNeighboursMatchAWalkOverEverySample) {
    const RoadSampler road = Winding();
    struct Query {
        float x, z, radius;
    };
    const Query queries[] = {
        {0.0f, 0.0f, 65.0f},         {-700.0f, -40.0f, 10.0f},    // on the road, at its first sample
        {15.3f, 400.0f, 600.0f},     {15.3f, 400.0f, 100.0f},     // off the road: far, then out of reach
        {-1500.0f, -900.0f, 600.0f}, {2300.0f, 2350.0f, 600.0f},  // beyond the grid, near the spur
        {31.99f, -32.01f, 65.0f},    {640.0f, 1000.0f, 5000.0f},  // on cell borders; everything in reach
    };
    for (const Query& q : queries) {
        SCOPED_TRACE(testing::Message() << q.x << ", " << q.z << " within " << q.radius);
        const RoadSampler::Sample* expected = nullptr;
        float best = std::numeric_limits<float>::infinity();
        std::set<const RoadSampler::Sample*> inReach;
        for (const RoadSampler::Sample& s : road.Samples()) {
            const float d = PlanDistance(s, q.x, q.z);
            if (d > q.radius) continue;
            inReach.insert(&s);
            if (d < best) {
                best = d;
                expected = &s;
            }
        }
        float d = 0.0f;
        const RoadSampler::Sample* nearest = road.Nearest(q.x, q.z, q.radius, &d);
        if (expected == nullptr) {
            EXPECT_EQ(nearest, nullptr);
        } else {
            ASSERT_NE(nearest, nullptr);
            EXPECT_EQ(PlanDistance(*nearest, q.x, q.z), best);
            EXPECT_FLOAT_EQ(d, best);
        }
        std::set<const RoadSampler::Sample*> visited;
        road.ForEachNear(q.x, q.z, q.radius, [&](const RoadSampler::Sample& s, float planDistance) {
            EXPECT_TRUE(visited.insert(&s).second) << "visited twice";
            EXPECT_FLOAT_EQ(planDistance, PlanDistance(s, q.x, q.z));
        });
        EXPECT_EQ(visited, inReach);
    }
}

TEST(RoadSamplerTest, EquallyNearSamplesResolveTheSameWayWhereverTheSearchStarts) {
    // Two samples in different cells at exactly the same distance from the query: the one in the
    // lower cell (x first) wins, as a walk over the cells in order finds it first.
    RoadSampler road;
    road.Add(At(100.0f, 0.0f));
    road.Add(At(-100.0f, 0.0f));
    const RoadSampler::Sample* n = road.Nearest(0.0f, 0.0f, 600.0f);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->position.x, -100.0f);
    // Adding after a query takes the new sample into the next one.
    road.Add(At(0.0f, 50.0f));
    n = road.Nearest(0.0f, 0.0f, 600.0f);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->position.z, 50.0f);
    EXPECT_EQ(RoadSampler().Nearest(0.0f, 0.0f, 600.0f), nullptr);
}

}  // namespace
