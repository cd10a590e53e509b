// Every track definition under assets/tracks/ is checked as the road queries will use it: the
// blocks meet without gaps, every lane runs in its traffic's direction on its own side, four lanes
// carry traffic both ways, and the definition lists exactly the curves its road description baked.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "road/Block.h"
#include "road/Track.h"
#include "road/TrackData.h"
#include "scenes/track/TrackBuilder.h"
#include "scenes/track/TrackDefinition.h"
#include "scenes/track/TrackScenes.h"

using namespace kestova::scenes;
namespace K = Orrindale::Kestova;
using engine::Vector3;

namespace {

const std::filesystem::path kAssets = KESTOVA_ASSETS_DIR;
const std::filesystem::path kAuthoring = kAssets.parent_path() / "authoring";

// Gaps larger than this between pieces that should meet are authoring faults.
constexpr float kJoin = 0.01f;

class TrackContent : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        definition = TrackDefinition::Load(kAssets / "tracks" / (GetParam() + ".json"));
        ASSERT_TRUE(definition.has_value());
        engine = std::make_unique<engine::Engine>();
        track = TrackBuilder::Build(*definition, kAssets, {.visuals = false, .race = false});
        ASSERT_NE(track, nullptr);
    }

    std::optional<TrackDefinition> definition;
    std::unique_ptr<engine::Engine> engine;
    K::Track* track = nullptr;
};

std::string Name(const testing::TestParamInfo<std::string>& info) {
    return info.param;
}

}  // namespace

TEST(TrackContentSet, HasTheTestTrackAndThreeFullTracks) {
    const std::vector<std::string> ids = TrackIds(kAssets);
    for (const char* id : {"test_track", "harbour_avenue", "crag_pass", "dune_highway"})
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
}

// Every track scene has exactly one track asset naming it, with an id of its own, and every track
// asset names a track scene; a chain of previous tracks ends (at a category's first track) instead of
// running round in a loop.
TEST(TrackContentSet, EveryTrackHasOneTrackAssetWithItsOwnId) {
    engine::Engine engine;
    engine::Resources::SetRoot(kAssets);
    engine::LogCapture log;
    const std::vector<K::TrackData*> tracks = K::TrackData::LoadAll();
    EXPECT_TRUE(log.Messages(engine::LogType::Error).empty());
    const std::vector<std::string> ids = TrackIds(kAssets);
    EXPECT_EQ(tracks.size(), ids.size());
    std::set<int> seen;
    for (const K::TrackData* track : tracks) {
        EXPECT_TRUE(seen.insert(track->Id).second) << "two tracks have Id " << track->Id;
        EXPECT_NE(std::find(ids.begin(), ids.end(), track->Scene), ids.end()) << track->Scene;
        EXPECT_FALSE(track->Name.empty()) << track->Scene;
        EXPECT_GT(track->Multiplier, 0.0f) << track->Scene;
        EXPECT_LT(track->BronzeTrophyScore, track->SilverTrophyScore) << track->Scene;
        EXPECT_LT(track->SilverTrophyScore, track->GoldTrophyScore) << track->Scene;
        const K::TrackData* first = track;
        for (int hops = 0; first->PreviousTrack && hops < 100; ++hops) first = first->PreviousTrack.get();
        EXPECT_FALSE(first->PreviousTrack) << track->Scene << "'s chain of previous tracks runs in a loop";
    }
    for (const std::string& id : ids) EXPECT_NE(K::TrackData::FindByScene(id), nullptr) << id;
    engine::Resources::UnloadAll();
}

TEST_P(TrackContent, IdAndLengthSuitTheTrack) {
    EXPECT_EQ(definition->id, GetParam());
    if (GetParam() == "test_track") {
        EXPECT_GE(track->Length, 400.0f);
        EXPECT_LE(track->Length, 800.0f);
    } else {
        EXPECT_GE(track->Length, 2000.0f);
        EXPECT_LE(track->Length, 5000.0f);
    }
    EXPECT_LT(track->min.x, track->max.x);
    EXPECT_LT(track->min.z, track->max.z);
}

TEST_P(TrackContent, BlocksAndLanesMeetWithoutGaps) {
    for (int b = 0; b + 1 < track->Count(); ++b) {
        const K::Block& here = *track->blocks[b];
        const K::Block& next = *track->blocks[b + 1];
        EXPECT_LT(glm::distance(here.GetEndPoint(0, false), next.GetStartPoint(0, false)), kJoin)
            << "centre line between blocks " << b << " and " << b + 1;
        for (std::uint8_t lane : {1, 2}) {
            EXPECT_LT(glm::distance(here.GetEndPoint(lane, false), next.GetStartPoint(lane, false)), kJoin)
                << "forward lane " << int(lane) << " between blocks " << b << " and " << b + 1;
            // Opposite traffic leaves the later block into the earlier one.
            EXPECT_LT(glm::distance(next.GetEndPoint(lane, true), here.GetStartPoint(lane, true)), kJoin)
                << "opposite lane " << int(lane) << " between blocks " << b + 1 << " and " << b;
        }
    }
}

TEST_P(TrackContent, LanesRunInTheirTrafficsDirectionOnTheirOwnSide) {
    for (int b = 0; b < track->Count(); ++b) {
        const K::Block& block = *track->blocks[b];
        const auto& centre = block.Line();
        ASSERT_GT(centre.Count(), 0);
        const Vector3 start = centre[0].start;
        const Vector3 forward = glm::normalize(centre[0].direction);
        const Vector3 right = glm::normalize(Vector3(forward.z, 0.0f, -forward.x));
        for (bool opposite : {false, true}) {
            float previousOffset = 0.0f;
            for (std::uint8_t lane : {1, 2}) {
                const std::string what =
                    fmt::format("block {} {} lane {}", b, opposite ? "opposite" : "forward", lane);
                const K::Lane* l = block.GetLane(lane, opposite);
                ASSERT_NE(l, nullptr) << what;
                ASSERT_GT(l->Count(), 0) << what;
                const Vector3 laneStart = opposite ? l->GetEndPoint() : l->Line()[0].start;
                const float offset = glm::dot(laneStart - start, right);
                // Forward traffic keeps right of the centre line, opposite traffic left of it.
                EXPECT_GT(opposite ? -offset : offset, previousOffset) << what;
                previousOffset = opposite ? -offset : offset;
                const float along = glm::dot(
                    glm::normalize(l->Line()[0].direction),
                    glm::normalize(opposite ? -centre[centre.Count() - 1].direction : centre[0].direction));
                EXPECT_GT(along, 0.95f) << what << " runs against its traffic";

                // All the way along, not only where it begins: each segment heads the way the
                // centre line does beside it (reversed for opposite traffic), and the lane leaves
                // the block where its traffic does.
                const auto& segments = l->Line();
                for (int i = 0; i < segments.Count(); ++i) {
                    const float fraction =
                        (static_cast<float>(i) + 0.5f) / static_cast<float>(segments.Count());
                    const int c =
                        std::min(centre.Count() - 1,
                                 static_cast<int>((opposite ? 1.0f - fraction : fraction) * centre.Count()));
                    const float heading =
                        glm::dot(glm::normalize(segments[i].direction), glm::normalize(centre[c].direction));
                    if (opposite ? heading > -0.5f : heading < 0.5f) {
                        ADD_FAILURE() << what << " turns away from its traffic at segment " << i;
                        break;
                    }
                }
                const Vector3 exit = opposite ? start : block.GetEndPoint(0, false);
                EXPECT_LT(glm::distance(l->GetEndPoint(), exit), 12.0f)
                    << what << " does not leave where its traffic does";
            }
        }
    }
}

TEST_P(TrackContent, FourLanesCarryTrafficBothWaysEverywhere) {
    // The spawner sends traffic both ways anywhere along the road; the opposite slots exist only
    // where a block has four lanes, and narrower blocks would fold lane 2 onto lane 1.
    ASSERT_EQ(track->lanes.size(), 4u);
    for (int b = 0; b < track->Count(); ++b) {
        EXPECT_EQ(track->blocks[b]->right.size(), 2u) << "block " << b;
        EXPECT_EQ(track->blocks[b]->left.size(), 2u) << "block " << b;
    }
    for (std::uint8_t lane : {1, 2})
        for (bool opposite : {false, true})
            EXPECT_NEAR(track->GetLaneLength(lane, opposite), track->Length, 0.1f * track->Length);
}

TEST_P(TrackContent, RouteAndSpawnPointsAreContinuousAlongTheRoad) {
    Vector3 previous = track->GetRoutePosition(0.0f);
    for (float d = 2.0f; d < track->Length; d += 2.0f) {
        const Vector3 p = track->GetRoutePosition(d);
        EXPECT_LT(glm::distance(p, previous), 2.05f) << d;
        previous = p;
    }
    for (float d = 0.0f; d <= track->Length; d += 37.0f) {
        for (std::uint8_t lane : {1, 2}) {
            for (bool opposite : {false, true}) {
                K::SpawnPoint spawn;
                ASSERT_TRUE(track->GetSpawnPoint(d, spawn, lane, opposite));
                K::TrackPosition position;
                ASSERT_TRUE(track->GetLanePosition(spawn.distance, position, lane, opposite));
                EXPECT_LT(glm::distance(position.coords, spawn.coords), 0.05f) << d;
                K::TrackPosition centre;
                track->GetPosition(d, centre, 0, false);
                EXPECT_LT(glm::distance(centre.coords, spawn.coords), 12.0f) << d;
            }
        }
    }
}

// A track rides the curves its road description baked: the road's blocks (named "<road>_NN") as
// they are, or a variant of the road: a run of its blocks, in order or driven the other way round
// (the blocks in reverse order, each one's direction flipped; the lanes keep their curves and flags,
// the block's lane assignment then finds the other side's lanes forward).
TEST_P(TrackContent, RidesTheCurvesItsRoadDescriptionBaked) {
    ASSERT_FALSE(definition->blocks.empty());
    const std::string& firstBlock = definition->blocks.front().name;
    const std::string road = firstBlock.substr(0, firstBlock.rfind('_'));
    const std::filesystem::path manifestPath = kAuthoring / "curves" / (road + ".blocks.json");
    std::ifstream file(manifestPath);
    ASSERT_TRUE(file) << manifestPath;
    const nlohmann::json manifest = nlohmann::json::parse(file);
    const auto& blocks = manifest.at("blocks");
    std::size_t at = blocks.size();
    for (std::size_t b = 0; b < blocks.size(); ++b)
        if (blocks[b].at("name") == firstBlock) at = b;
    ASSERT_LT(at, blocks.size()) << firstBlock << " is not a block of " << manifestPath;
    const bool backwards = definition->blocks.front().reverse != blocks[at].at("reverse").get<bool>();
    if (GetParam() == road) {
        EXPECT_FALSE(backwards);
        EXPECT_EQ(definition->blocks.size(), blocks.size())
            << "the definition's blocks are out of date with " << manifestPath;
    }
    for (std::size_t b = 0; b < definition->blocks.size(); ++b) {
        const auto& def = definition->blocks[b];
        const std::ptrdiff_t index =
            static_cast<std::ptrdiff_t>(at) + (backwards ? -1 : 1) * static_cast<std::ptrdiff_t>(b);
        ASSERT_GE(index, 0) << def.name << ": the track runs past the start of " << road;
        ASSERT_LT(index, static_cast<std::ptrdiff_t>(blocks.size()))
            << def.name << ": past the end of " << road;
        const auto& baked = blocks[static_cast<std::size_t>(index)];
        EXPECT_EQ(def.name, baked.at("name"));
        EXPECT_EQ(def.direction, baked.at("direction"));
        EXPECT_EQ(def.reverse, baked.at("reverse").get<bool>() != backwards) << def.name;
        ASSERT_EQ(def.lanes.size(), baked.at("lanes").size()) << def.name;
        for (std::size_t l = 0; l < def.lanes.size(); ++l) {
            EXPECT_EQ(def.lanes[l].curve, baked["lanes"][l].at("curve")) << def.name;
            EXPECT_EQ(def.lanes[l].reverseCurve, baked["lanes"][l].at("reverseCurve")) << def.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryTrack, TrackContent, testing::ValuesIn(TrackIds(kAssets)), Name);
