// The road's queries on small straight tracks whose answers can be worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "RoadFixture.h"
#include "engine/physics/BoxCollider.h"
#include "road/ChunkedDistance.h"
#include "road/Position.h"

using namespace road_test;
using Orrindale::Kestova::ChunkedDistance;
using Orrindale::Kestova::SpawnPoint;
using Orrindale::Kestova::TrackPosition;

namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

std::vector<int> Chunk(const ChunkedDistance& table, int index) {
    std::vector<int> items;
    items.reserve(static_cast<std::size_t>(table.GetCount(index) > 0 ? table.GetCount(index) : 0));
    for (int i = 0; i < table.GetCount(index); ++i) items.push_back(table.GetBlock(index, i));
    return items;
}

// Blocks of 100, 50 and 100 m, two lanes each way, track tables chunked every 60 m.
class ThreeBlocks : public testing::Test {
protected:
    void SetUp() override {
        road.AddStraightRow({100.0f, 50.0f, 100.0f});
        road.Build(60.0f);
    }
    RoadFixture road;
    Track& track = *road.track;
};

}  // namespace

TEST_F(ThreeBlocks, TablesListEveryBlockInTheChunksItTouches) {
    EXPECT_EQ(track.Count(), 3);
    EXPECT_NEAR(track.Length, 250.0f, 1e-3f);
    ASSERT_EQ(track.route.ChunkCount(), 5);
    EXPECT_EQ(Chunk(track.route, 0), (std::vector<int>{0}));
    EXPECT_EQ(Chunk(track.route, 1), (std::vector<int>{0, 1}));
    EXPECT_EQ(Chunk(track.route, 2), (std::vector<int>{1, 2}));
    EXPECT_EQ(Chunk(track.route, 4), (std::vector<int>{2}));
    EXPECT_FLOAT_EQ(track.route.GetTotal(2), 100.0f);
    EXPECT_EQ(track.route.GetIndex(-5.0f), 0);
    EXPECT_EQ(track.route.GetIndex(1000.0f), 4);

    // Four lane slots; the opposite ones list the blocks from the track's end.
    ASSERT_EQ(track.lanes.size(), 4u);
    EXPECT_NEAR(track.GetLaneLength(1, false), 250.0f, 1e-3f);
    EXPECT_NEAR(track.GetLaneLength(2, true), 250.0f, 1e-3f);
    EXPECT_FLOAT_EQ(track.lanes[2].ItemStart(1), 100.0f);  // block 1 after block 2's 100 m
}

TEST_F(ThreeBlocks, CentreLineBordersBelongToTheLaterBlock) {
    struct Case {
        float distance;
        int block;
        float z;
        float blockProgress;
    };
    const Case cases[] = {
        {0.0f, 0, 0.0f, 0.0f},     {37.5f, 0, 37.5f, 0.375f}, {100.0f, 1, 100.0f, 0.0f},
        {125.0f, 1, 125.0f, 0.5f}, {150.0f, 2, 150.0f, 0.0f}, {250.0f, 2, 250.0f, 1.0f},
    };
    for (const Case& c : cases) {
        TrackPosition p;
        ASSERT_TRUE(track.GetPosition(c.distance, p, 0, false));
        EXPECT_EQ(p.block, c.block) << c.distance;
        ExpectNear(p.coords, Vector3(0, 0, c.z));
        EXPECT_NEAR(p.distance, c.distance, 1e-3f);
        EXPECT_NEAR(p.blockProgress, c.blockProgress, 1e-4f) << c.distance;
        EXPECT_NEAR(p.totalProgress, (c.block + c.blockProgress) / 3.0f, 1e-4f);
        // Not normalised: a tenth of the block, each block being cut into ten segments.
        ExpectNear(p.direction, Vector3(0, 0, c.block == 1 ? 5.0f : 10.0f));
        ExpectNear(p.normal, Vector3(1, 0, 0));
    }
    TrackPosition p;
    track.GetPosition(100.0f, p, 0, false);
    EXPECT_EQ(p.segment, 0);
    EXPECT_FLOAT_EQ(p.progress, 0.0f);
}

TEST_F(ThreeBlocks, LanePieceEndsBelongToTheirOwnBlock) {
    TrackPosition p;
    ASSERT_TRUE(track.GetLanePosition(100.0f, p, 1, false));
    EXPECT_EQ(p.block, 0);
    EXPECT_EQ(p.segment, 9);
    EXPECT_FLOAT_EQ(p.progress, 1.0f);
    EXPECT_FLOAT_EQ(p.blockProgress, 1.0f);
    ExpectNear(p.coords, Vector3(1.75f, 0, 100));

    ASSERT_TRUE(track.GetLanePosition(120.0f, p, 2, false));
    EXPECT_EQ(p.block, 1);
    ExpectNear(p.coords, Vector3(5.25f, 0, 120));
    EXPECT_NEAR(p.distance, 120.0f, 1e-3f);
}

TEST_F(ThreeBlocks, OppositeLanesStartAtTheTracksFarEnd) {
    TrackPosition p;
    ASSERT_TRUE(track.GetLanePosition(0.0f, p, 1, true));
    EXPECT_EQ(p.block, 2);
    ExpectNear(p.coords, Vector3(-1.75f, 0, 250));
    ExpectNear(glm::normalize(p.direction), Vector3(0, 0, -1));
    ExpectNear(p.normal, Vector3(-1, 0, 0));  // right of travel, towards the verge

    ASSERT_TRUE(track.GetLanePosition(130.0f, p, 2, true));
    EXPECT_EQ(p.block, 1);
    ExpectNear(p.coords, Vector3(-5.25f, 0, 120));
    EXPECT_NEAR(p.distance, 130.0f, 1e-3f);
}

TEST_F(ThreeBlocks, SpawnPointsSitBesideTheTrackDistanceOnTheirLane) {
    struct Case {
        float trackDistance;
        std::uint8_t lane;
        bool opposite;
        Vector3 coords;
        float laneDistance;
    };
    const Case cases[] = {
        {30.0f, 1, false, {1.75f, 0, 30}, 30.0f},
        {120.0f, 2, false, {5.25f, 0, 120}, 120.0f},
        {120.0f, 1, true, {-1.75f, 0, 120}, 130.0f},
        {10.0f, 2, true, {-5.25f, 0, 10}, 240.0f},
    };
    for (const Case& c : cases) {
        SpawnPoint spawn;
        ASSERT_TRUE(track.GetSpawnPoint(c.trackDistance, spawn, c.lane, c.opposite));
        ExpectNear(spawn.coords, c.coords);
        EXPECT_NEAR(spawn.distance, c.laneDistance, 1e-3f) << c.trackDistance;
        // A car started at the spawn's lane distance is tracked from exactly there.
        TrackPosition p;
        ASSERT_TRUE(track.GetLanePosition(spawn.distance, p, c.lane, c.opposite));
        ExpectNear(p.coords, spawn.coords);
    }
}

TEST_F(ThreeBlocks, RouteWrapsAroundTheTrack) {
    ExpectNear(track.GetRoutePosition(track.Length + 5.0f), track.GetRoutePosition(5.0f));
    ExpectNear(track.GetRoutePosition(-10.0f), Vector3(0, 0, 240));
    const auto mid = track.GetRoutePoint(125.0f);
    ExpectNear(mid.position, Vector3(0, 0, 125));
    ExpectNear(mid.direction, Vector3(0, 0, 1));
    // The look 0.1 m ahead of the very end lands on the start.
    const auto end = track.GetRoutePoint(track.Length - 0.05f);
    ExpectNear(end.direction, Vector3(0, 0, -1));
}

TEST_F(ThreeBlocks, OverflowContinuesStraightOnPastBothEnds) {
    TrackPosition p;
    ASSERT_TRUE(track.GetOverflowedPosition(150.0f, p));
    EXPECT_EQ(p.block, 4);
    EXPECT_FLOAT_EQ(p.progress, 0.5f);
    EXPECT_NEAR(p.distance, 400.0f, 1e-3f);
    ExpectNear(p.coords, Vector3(0, 0, 400));
    ExpectNear(p.normal, Vector3(1, 0, 0));

    // A border before the start, on the road's line behind the first block.
    ASSERT_TRUE(track.GetOverflowedPosition(-track.Length - 30.0f, p));
    EXPECT_EQ(p.block, 0);  // 3 + floor(-280 / 100)
    EXPECT_NEAR(p.distance, -30.0f, 1e-3f);
    ExpectNear(p.coords, Vector3(0, 0, -30));

    // An opposite lane runs out at the track's start and carries on towards -z.
    p = TrackPosition{};
    p.maxSpeed = 77.0f;
    ASSERT_TRUE(track.GetOverflowedLanePosition(50.0f, p, 1, true));
    EXPECT_EQ(p.block, 0);
    EXPECT_FLOAT_EQ(p.progress, 0.5f);
    EXPECT_NEAR(p.distance, 300.0f, 1e-3f);
    ExpectNear(p.coords, Vector3(-1.75f, 0, -50));
    EXPECT_FLOAT_EQ(p.maxSpeed, 77.0f);  // untouched past the end
}

TEST_F(ThreeBlocks, LookupsJustPastAnEndStayOnTheLastSegment) {
    // Lane lengths add up in a different order than the blocks' own; a hair past the end must not
    // jump back to the last segment's start.
    TrackPosition p;
    ASSERT_TRUE(track.GetLanePosition(track.GetLaneLength(1, false) + 0.01f, p, 1, false));
    ExpectNear(p.coords, Vector3(1.75f, 0, 250.01f));
    ASSERT_TRUE(track.GetPosition(253.0f, p, 0, false));
    ExpectNear(p.coords, Vector3(0, 0, 253));
}

TEST_F(ThreeBlocks, WorldPointsFindTheirBlockAndDistance) {
    TrackPosition p;
    ASSERT_TRUE(track.GetPosition(Vector3(1.0f, 0.5f, 123.0f), p));
    EXPECT_EQ(p.block, 1);
    EXPECT_NEAR(p.distance, 123.0f, 1e-3f);
    ExpectNear(p.coords, Vector3(0, 0, 123));

    // Far off the road no block holds the point: the search stays in the last block found.
    EXPECT_TRUE(track.GetPosition(Vector3(500.0f, 0.0f, 0.0f), p));
    EXPECT_EQ(p.block, 1);

    engine::GameObject& probe = engine::GameObject::Create("probe");
    probe.transform().SetPosition(Vector3(-2.0f, 0.5f, 40.0f));
    auto& position = probe.AddComponent<Orrindale::Kestova::Position>();
    position.SetTrack(&track);
    road.engine.StepFrames(1);
    EXPECT_NEAR(position.GetTrackDistance(), 40.0f, 1e-3f);
    ExpectNear(position.GetTrackCoords(), Vector3(0, 0, 40));
}

// A block with a collision volume is where that volume's world box is, not where its curves run.
TEST_F(ThreeBlocks, ABlocksCollisionVolumeDecidesWhereItIs) {
    engine::GameObject& volume = engine::GameObject::Create("Block 0 volume");
    volume.transform().SetPosition(Vector3(50.0f, 0.0f, 0.0f));
    auto& box = volume.AddComponent<engine::BoxCollider>();
    box.SetSize(Vector3(10.0f, 4.0f, 20.0f));
    Block& block = *track.blocks[0];
    block.collider = &box;

    struct Case {
        Vector3 point;
        bool inside;
    };
    for (const Case& c : {Case{{50.0f, 1.0f, 9.0f}, true}, Case{{45.5f, -1.5f, -9.5f}, true},
                          Case{{56.0f, 0.0f, 0.0f}, false}, Case{{0.0f, 0.5f, 40.0f}, false}})
        EXPECT_EQ(block.Contains(c.point), c.inside) << c.point.x << "," << c.point.y << "," << c.point.z;
    ExpectNear(block.GetMin(), Vector3(45.0f, -2.0f, -10.0f));
    ExpectNear(block.GetMax(), Vector3(55.0f, 2.0f, 10.0f));

    // The nearest-point search finds block 0 by its volume, far from its centre line.
    TrackPosition p;
    p.block = 2;
    ASSERT_TRUE(track.GetPosition(Vector3(50.0f, 0.0f, 5.0f), p));
    EXPECT_EQ(p.block, 0);
    EXPECT_NEAR(p.distance, 5.0f, 1e-3f);
}

TEST(TrackOverflow, FortyBlocksForwardLanePastItsEnd) {
    RoadFixture road;
    road.AddStraightRow(std::vector<float>(40, 100.0f));
    road.Build(100.0f);
    TrackPosition p;
    ASSERT_TRUE(road.track->GetOverflowedLanePosition(250.0f, p, 1, false));
    EXPECT_EQ(p.block, 42);
    EXPECT_FLOAT_EQ(p.progress, 0.5f);
    EXPECT_FLOAT_EQ(p.blockProgress, 0.5f);
    EXPECT_NEAR(p.totalProgress, 42.5f / 40.0f, 1e-5f);
    EXPECT_NEAR(p.distance, 4250.0f, 1e-2f);
    ExpectNear(p.coords, Vector3(1.75f, 0, 4250), 1e-2f);
}

TEST(TrackLanes, ThreeLanesCarryOneEachWayAndLaneTwoFallsBack) {
    RoadFixture road;
    BlockSetup setup;
    setup.forwardLanes = 2;  // the outer forward lane is left over
    setup.oppositeLanes = 1;
    Block& block = road.AddBlock(setup);
    road.Build(50.0f);
    ASSERT_EQ(block.right.size(), 1u);
    ASSERT_EQ(block.left.size(), 1u);
    EXPECT_EQ(block.right[0], 0);
    EXPECT_EQ(block.left[0], 2);
    EXPECT_EQ(block.GetLaneIndex(2, false), 0);
    EXPECT_EQ(block.GetLaneIndex(2, true), 2);
    ASSERT_EQ(road.track->lanes.size(), 3u);

    TrackPosition a, b;
    ASSERT_TRUE(road.track->GetLanePosition(40.0f, a, 1, false));
    ASSERT_TRUE(road.track->GetLanePosition(40.0f, b, 2, false));
    ExpectNear(a.coords, b.coords);
    // Opposite lane 2 would need a fourth slot.
    EXPECT_FALSE(road.track->GetLanePosition(40.0f, b, 2, true));
}

TEST(TrackLanes, SidesComeFromWhereLanesBeginNotFromTheirOrder) {
    RoadFixture road;
    Block& block = road.AddBlock({});
    // Listed outer-first and opposite-first: the assignment must not care.
    std::swap(block.lanes[0], block.lanes[3]);
    std::swap(block.lanes[1], block.lanes[2]);
    road.Build(50.0f);
    TrackPosition p;
    ASSERT_TRUE(road.track->GetLanePosition(10.0f, p, 1, false));
    ExpectNear(p.coords, Vector3(1.75f, 0, 10));
    ASSERT_TRUE(road.track->GetLanePosition(10.0f, p, 2, true));
    ExpectNear(p.coords, Vector3(-5.25f, 0, 90));
}

TEST(TrackLanes, ABlockWithoutLanesStillAnswersOnTheCentreLine) {
    RoadFixture road;
    BlockSetup setup;
    setup.forwardLanes = setup.oppositeLanes = 0;
    road.AddBlock(setup);
    road.Build(50.0f);
    TrackPosition p;
    EXPECT_FALSE(road.track->GetLanePosition(10.0f, p, 1, false));
    EXPECT_EQ(road.track->GetLaneLength(1, false), 0.0f);
    ASSERT_TRUE(road.track->GetPosition(10.0f, p, 0, false));
    ExpectNear(p.coords, Vector3(0, 0, 10));
}

// A block drawn against the driving direction and flagged as reversed reads exactly like one
// drawn with it.
TEST(TrackReverse, ReversedBlocksMatchTheirForwardTwins) {
    RoadFixture forward;
    RoadFixture reversed(forward.engine);
    BlockSetup setup;
    setup.from = Vector3(10, 2, 0);
    setup.to = Vector3(70, 8, 80);
    forward.AddBlock(setup);
    setup.reverse = true;
    reversed.AddBlock(setup);
    forward.Build(40.0f);
    reversed.Build(40.0f);

    for (float d : {0.0f, 12.5f, 50.0f, 99.9f}) {
        TrackPosition a, b;
        forward.track->GetPosition(d, a, 0, false);
        reversed.track->GetPosition(d, b, 0, false);
        ExpectNear(a.coords, b.coords);
        ExpectNear(a.direction, b.direction);
        ExpectNear(a.normal, b.normal);
        EXPECT_EQ(a.segment, b.segment);
        for (std::uint8_t lane : {1, 2}) {
            for (bool opposite : {false, true}) {
                forward.track->GetLanePosition(d, a, lane, opposite);
                reversed.track->GetLanePosition(d, b, lane, opposite);
                ExpectNear(a.coords, b.coords);
                ExpectNear(a.direction, b.direction);
                SpawnPoint s1, s2;
                forward.track->GetSpawnPoint(d, s1, lane, opposite);
                reversed.track->GetSpawnPoint(d, s2, lane, opposite);
                ExpectNear(s1.coords, s2.coords);
                EXPECT_NEAR(s1.distance, s2.distance, 1e-3f);
            }
        }
    }
    // Segment numbers count in the driving direction whichever way the curves were drawn.
    for (RoadFixture* road : {&forward, &reversed}) {
        const Block& block = *road->track->blocks[0];
        for (const Lane* line : {block.lanes[0].get(), block.lanes[2].get()})
            for (int i = 0; i < line->Count(); ++i) EXPECT_EQ(line->GetSegmentNumber(i), i + 1);
        for (int i = 0; i < block.Count(); ++i) EXPECT_EQ(block.GetSegmentNumber(i), i + 1);
    }
}

TEST(ChunkedDistanceTable, ZeroLengthRowsAndEmptyTablesAreHarmless) {
    ChunkedDistance table;
    table.Calculate(10.0f, std::vector<float>{});
    EXPECT_EQ(table.Find(5.0f).item, -1);
    const std::vector<float> zeros{0.0f, 0.0f};
    table.Calculate(10.0f, zeros);
    EXPECT_EQ(table.ChunkCount(), 1);
    EXPECT_EQ(table.Find(0.0f).item, 0);
    EXPECT_EQ(table.FindStrict(0.0f).item, 1);
}

// The chunk size comes from track data; however small it is asked to be, the table stays bounded
// (1e-4 m used to cost 1.46 GB, 1e-7 m overflowed the float-to-int cast) and still finds every item.
TEST(ChunkedDistanceTable, TinyChunksAreBoundedAndStillFindEveryItem) {
    const std::vector<float> lengths{400.0f, 0.0f, 350.0f, 250.0f};
    struct Case {
        float chunk;
        int chunks;  // expected table size
    };
    const Case cases[] = {
        {50.0f, 20},
        {1.0f, 1000},
        {1e-4f, ChunkedDistance::kMaxChunks},
        {1e-7f, ChunkedDistance::kMaxChunks},
        {1e-30f, ChunkedDistance::kMaxChunks},
        {0.0f, 1000},  // no chunk size: 1 m
        {-5.0f, 1000},
        {std::numeric_limits<float>::quiet_NaN(), 1000},
        {1e30f, 1},
    };
    for (const Case& c : cases) {
        ChunkedDistance table;
        table.Calculate(c.chunk, lengths);
        EXPECT_EQ(table.ChunkCount(), c.chunks) << c.chunk;
        EXPECT_EQ(table.Find(10.0f).item, 0) << c.chunk;
        EXPECT_EQ(table.Find(500.0f).item, 2) << c.chunk;
        EXPECT_EQ(table.Find(999.0f).item, 3) << c.chunk;
        const int nan = table.Find(std::numeric_limits<float>::quiet_NaN()).item;
        EXPECT_TRUE(nan >= 0 && nan <= 3) << c.chunk;  // some item, never outside the table
    }
}

// Distances far past either end, or not numbers at all, give a block count instead of an
// undefined float-to-int conversion.
TEST_F(ThreeBlocks, OverflowOfWildDistancesStaysDefined) {
    for (const float distance :
         {1e30f, -1e30f, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
          std::numeric_limits<float>::quiet_NaN()}) {
        TrackPosition p;
        track.GetOverflowedPosition(distance, p);
        EXPECT_LE(std::abs(p.block), (1 << 24) + 3) << distance;
        TrackPosition lane;
        track.GetOverflowedLanePosition(distance, lane, 1, false);
        EXPECT_LE(std::abs(lane.block), (1 << 24) + 3) << distance;
    }
}
