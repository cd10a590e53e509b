// Every track scene built whole, headless, and checked as a car will meet it: what it drives on
// and hits, the out-of-bounds volumes that must catch a fall but never the road, the route and the
// player's car at the start.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "race/PositioningCar.h"
#include "race/PositioningSystem.h"
#include "road/OutOfBounds.h"
#include "road/Track.h"
#include "scenes/DirectStart.h"
#include "scenes/track/TrackBuilder.h"
#include "scenes/track/TrackDefinition.h"
#include "scenes/track/TrackScenes.h"

using namespace kestova::scenes;
namespace K = Orrindale::Kestova;
using engine::Vector3;

namespace {

// Kept outside the fixture because the list of tracks is made from it before any fixture exists.
const std::filesystem::path kAssets = KESTOVA_ASSETS_DIR;

// The size is compared first because the subtraction is unsigned and would wrap round for a string
// shorter than the ending. A string equal to the ending also matches.
bool EndsWith(const std::string& s, std::string_view end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Adds the object itself and then everything below it, parents before children. It follows the
// transforms and doesn't look at whether an object is active.
void Collect(engine::GameObject& object, std::vector<engine::GameObject*>& into) {
    into.push_back(&object);
    for (int i = 0; i < object.transform().childCount(); ++i)
        Collect(object.transform().GetChild(i)->gameObject(), into);
}

// Builds one track afresh for each test, with the track id as the parameter. The tests then work
// on the flat object list and the volumes gathered here instead of searching the scene again.
class TrackScene : public testing::TestWithParam<std::string> {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can use the definition
    // and the track without checking them again.
    void SetUp() override {
        definition = TrackDefinition::Load(kAssets / "tracks" / (GetParam() + ".json"));
        ASSERT_TRUE(definition.has_value());
        engine = std::make_unique<engine::Engine>();
        // The callback runs inside LoadScene and fills in the track, which is why the pointer is
        // checked only after that call. It reads the definition through the fixture, so the
        // definition has to be loaded by then.
        engine->RegisterScene(GetParam(),
                              [this](engine::Scene&) { track = TrackBuilder::Build(*definition, kAssets); });
        engine->LoadScene(GetParam());
        ASSERT_NE(track, nullptr);
        // The list is a snapshot taken right after loading: objects created by a later Step are
        // not in it.
        for (const auto& root : engine->activeScene()->rootObjects()) Collect(*root, objects);
        volumes = engine->FindObjectsOfType<K::OutOfBounds>();
        // Most of these tests never step the engine, so the built positions are handed to physics
        // here; the raycasts depend on that.
        engine::Physics::SyncTransforms();
    }

    bool OutOfBounds(const Vector3& p) const {
        for (const K::OutOfBounds* v : volumes)
            if (v->Contains(p)) return true;
        return false;
    }

    // Declared before the engine and so destroyed after it, which keeps the definition alive as
    // long as the scene callback that reads it.
    std::optional<TrackDefinition> definition;
    std::unique_ptr<engine::Engine> engine;
    // This pointer and those in the two lists below don't own anything; they are good only while
    // the engine and its loaded scene exist.
    K::Track* track = nullptr;
    std::vector<engine::GameObject*> objects;
    std::vector<K::OutOfBounds*> volumes;
};

// The track id becomes part of the test's name. GoogleTest accepts only letters, digits and
// underscores there, so an id with a hyphen or a space would be refused.
std::string Name(const testing::TestParamInfo<std::string>& info) {
    return info.param;
}

}  // namespace

// Sorts the objects by name and checks each kind by its own rule. The first matching branch wins,
// and an object whose name matches none of them isn't checked, so a renamed kind of object shows
// up only through the counts at the end.
TEST_P(TrackScene, EverySurfaceCollidesOnItsLayerWithItsTag) {
    int roads = 0, shoulders = 0, obstacles = 0, signposts = 0;
    for (const engine::GameObject* o : objects) {
        const std::string& name = o->name();
        const bool collides = o->GetComponent<engine::Collider>() != nullptr;
        // The endings start with a space so that they match a whole last word. "gantry" has none,
        // so an object with just that name counts too.
        if (EndsWith(name, " road")) {
            ++roads;
            EXPECT_EQ(o->layer(), TrackBuilder::kRoadLayer) << name;
            EXPECT_NE(o->GetComponent<engine::MeshCollider>(), nullptr) << name;
        } else if (EndsWith(name, " shoulders")) {
            ++shoulders;
            EXPECT_EQ(o->layer(), TrackBuilder::kBrakingGroundLayer) << name;
            EXPECT_NE(o->GetComponent<engine::MeshCollider>(), nullptr) << name;
        } else if (EndsWith(name, " edges") || EndsWith(name, " barrier") || EndsWith(name, " buildings") ||
                   EndsWith(name, "gantry")) {
            ++obstacles;
            EXPECT_EQ(o->tag(), TrackBuilder::kObstacleTag) << name;
            EXPECT_TRUE(collides) << name;
        } else if (name.find("signpost") != std::string::npos) {
            ++signposts;
            EXPECT_EQ(o->tag(), TrackBuilder::kSignpostTag) << name;
            // Exactly one collider, and it must be the box; together with having no children, this
            // makes the signpost a single piece.
            EXPECT_EQ(o->GetComponents<engine::Collider>().size(), 1u) << name;
            EXPECT_NE(o->GetComponent<engine::BoxCollider>(), nullptr) << name;
            EXPECT_EQ(o->transform().childCount(), 0) << name;
        } else if (name.rfind("Terrain", 0) == 0 || EndsWith(name, " markings") ||
                   EndsWith(name, " plants")) {
            EXPECT_FALSE(collides) << name << " is only to be seen";
        }
    }
    // Both run-off aprons have a road and shoulders of their own.
    EXPECT_EQ(roads, track->Count() + 2);
    EXPECT_EQ(shoulders, track->Count() + 2);
    EXPECT_GT(obstacles, 0);
    EXPECT_GT(signposts, 0);
}

// Takes sample points along the route and tests each in two ways: the space above the road must be
// free of out-of-bounds volumes, and a ray cast down must find the road at the height the route
// gives.
TEST_P(TrackScene, TheRoadIsSolidUnderEveryLaneAndClearOfTheOutOfBoundsVolumes) {
    ASSERT_FALSE(volumes.empty());
    // A mask with just the road layer's bit set, so a shoulder or any other surface under the
    // point can't pass for road.
    constexpr std::uint32_t kRoadMask = 1u << TrackBuilder::kRoadLayer;
    // Every 5 m, and a hair either side of every join between blocks, where the road meshes of two
    // blocks meet.
    std::vector<float> distances;
    for (float d = 0.5f; d <= track->Length; d += 5.0f) distances.push_back(d);
    float join = 0.0f;
    // Stops before the last block because its end joins nothing: three blocks have two joins and
    // add four distances.
    for (int b = 0; b + 1 < track->Count(); ++b) {
        join += track->blocks[b]->Length();
        distances.push_back(join - 0.03f);
        distances.push_back(join + 0.03f);
    }
    int misses = 0;
    for (float d : distances) {
        // The centre line may run over a median: it is only kept clear of the volumes.
        for (std::uint8_t lane : {0, 1, 2}) {
            // On the centre line the direction changes nothing, so the same point is simply tested
            // twice there; for lanes 1 and 2 it picks the other side of the road.
            for (bool opposite : {false, true}) {
                K::TrackPosition p;
                if (lane == 0)
                    track->GetPosition(d, p, 0, false);
                else
                    track->GetLanePosition(d, p, lane, opposite);
                // Three heights, from just above the surface to 3 m, so that a volume hanging over
                // the road is found as well as one that rises through it.
                for (float lift : {0.3f, 1.5f, 3.0f})
                    EXPECT_FALSE(OutOfBounds(p.coords + Vector3(0.0f, lift, 0.0f))) << fmt::format(
                        "{:.2f} m, lane {}{}, {} m up", d, lane, opposite ? " opposite" : "", lift);
                if (lane == 0) continue;
                engine::RaycastHit hit;
                // The ray starts 2 m above the lane and is 4 m long, so it reaches 2 m below it.
                // Road further down than that counts as no road at all.
                const bool onRoad = engine::Physics::Raycast(p.coords + Vector3(0.0f, 2.0f, 0.0f),
                                                             Vector3(0, -1, 0), hit, 4.0f, kRoadMask);
                // Finding road isn't enough: a surface 0.15 m too low is a miss as well. The hit
                // point is read only when the ray hit something.
                if (!onRoad || std::abs(hit.point.y - p.coords.y) > 0.1f) {
                    ++misses;
                    ADD_FAILURE() << fmt::format(
                        "no road under {:.2f} m, lane {}{} ({:.2f} {:.2f} {:.2f}){}", d, lane,
                        opposite ? " opposite" : "", p.coords.x, p.coords.y, p.coords.z,
                        onRoad ? fmt::format(": the road is {:.2f} m off", hit.point.y - p.coords.y) : "");
                }
            }
        }
        // Stops a broken track from flooding the output. The check comes after all lanes of one
        // distance, which can add four misses, so at most nine are reported. Points inside a
        // volume don't count towards it.
        if (misses > 5) break;
    }
}

TEST_P(TrackScene, ACarGoingOverTheEdgeIsCaughtWithinTenMetres) {
    // Road points by distance, to leave out places where another stretch of the road passes by:
    // a car landing there is back on the road, not out of bounds.
    std::vector<std::pair<float, Vector3>> line;
    for (float d = 0.0f; d <= track->Length; d += 2.0f) line.emplace_back(d, track->GetRoutePosition(d));
    // Height is left out, so a stretch passing above or below counts as near too. The 40 m along
    // the route keeps the stretch being tested from counting as another road. For d = 100, only
    // points before 60 m or beyond 140 m are compared.
    auto nearOtherRoad = [&](float d, const Vector3& p) {
        for (const auto& [e, q] : line)
            if (std::abs(e - d) > 40.0f && glm::distance(Vector3(p.x, 0, p.z), Vector3(q.x, 0, q.z)) < 15.0f)
                return true;
        return false;
    };
    int checked = 0;
    for (float d = 0.0f; d <= track->Length; d += 25.0f) {
        K::TrackPosition p;
        track->GetPosition(d, p, 0, false);
        // Turns the direction a quarter to the right in the ground plane: heading (0, 0, 1) gives
        // (1, 0, 0). Dropping the height keeps the offset level on slopes.
        const Vector3 right = glm::normalize(Vector3(p.direction.z, 0.0f, -p.direction.x));
        for (float side : {-1.0f, 1.0f}) {
            // Beyond the shoulders and rails of every track.
            const Vector3 beside = p.coords + right * (side * 15.0f);
            if (nearOtherRoad(d, beside)) continue;
            ++checked;
            // The point is 15 m to the side and 10 m below the height of the centre line, so a
            // volume must already reach that high beside the road.
            EXPECT_TRUE(OutOfBounds(beside - Vector3(0.0f, 10.0f, 0.0f)))
                << fmt::format("{:.0f} m, {} side", d, side < 0 ? "left" : "right");
        }
    }
    // Guards against the skipping above leaving nothing to test. A 1000 m track has 41 distances
    // and 82 sides, of which at least 41 must have been checked.
    EXPECT_GT(checked, static_cast<int>(track->Length / 25.0f));
}

TEST_P(TrackScene, TheRaceHasItsRouteAndThePlayersCarStandsAtTheStart) {
    engine->Step();  // the ranking is made on the first frame
    ASSERT_NE(PositioningSystem::Instance(), nullptr);
    EXPECT_EQ(PositioningSystem::PositioningPath(), track);
    const engine::GameObject* car = nullptr;
    // The list was gathered before the Step above, so this finds the car made while the scene was
    // built.
    for (const engine::GameObject* o : objects)
        if (o->name() == TrackBuilder::kPlayerCarObject) car = o;
    ASSERT_NE(car, nullptr);
    ASSERT_NE(car->GetComponent<PositioningCar>(), nullptr);
    K::TrackPosition lane;
    track->GetLanePosition(TrackBuilder::kStartDistance, lane, 1, false);
    // Measured after one frame, so the car must also not have moved more than a centimetre in it.
    EXPECT_LT(glm::distance(car->transform().position(), lane.coords), 0.01f);
    // Both vectors have length one, so the product is the cosine of the angle between them: 0.99
    // allows about 8 degrees.
    EXPECT_GT(glm::dot(car->transform().forward(), glm::normalize(lane.direction)), 0.99f);
    // Positions count from 0, so this is first place.
    EXPECT_EQ(PositioningSystem::GetCarPos(*car), 0);
    EXPECT_NE(engine::Camera::main(), nullptr);
}

// Each id that TrackIds gives for the assets runs all four TEST_P tests above, under its own name.
INSTANTIATE_TEST_SUITE_P(EveryTrack, TrackScene, testing::ValuesIn(TrackIds(kAssets)), Name);

TEST(TrackSceneStart, TheSpawnersCarTakesThePlaceholdersPlace) {
    const auto definition = TrackDefinition::Load(kAssets / "tracks" / "test_track.json");
    ASSERT_TRUE(definition.has_value());
    engine::Engine engine;
    // Stands in for the game's spawner: it notes the start it is given and returns a bare car. The
    // optional stays empty if Spawn is never called, which the test checks before reading it.
    struct Spawner : PlayerCarSpawner {
        std::optional<TrackStart> asked;
        engine::GameObject* Spawn(const TrackStart& start) override {
            asked = start;
            engine::GameObject& car = engine::GameObject::Create("Chosen car");
            car.transform().SetPositionAndRotation(start.position + Vector3(0, 0.5f, 0), start.rotation);
            return &car;
        }
    };
    auto spawner = std::make_shared<Spawner>();
    // Registered under the base type, and before LoadScene, because the track is built during
    // loading. The test keeps its own pointer to read back what was asked.
    engine.Services().Provide<PlayerCarSpawner>(spawner);
    // A reference, not a copy: it is still empty here and shows the start once Spawn has run.
    const std::optional<TrackStart>& asked = spawner->asked;
    K::Track* track = nullptr;
    engine.RegisterScene("test_track",
                         [&](engine::Scene&) { track = TrackBuilder::Build(*definition, kAssets); });
    engine.LoadScene("test_track");
    ASSERT_NE(track, nullptr);
    ASSERT_TRUE(asked.has_value());
    EXPECT_EQ(asked->track, track);
    // Lane 1 keeps right of the centre line by half a lane or more.
    EXPECT_GT(asked->laneOffset, 1.0f);
    EXPECT_LT(asked->laneOffset, 6.0f);

    std::vector<engine::GameObject*> objects;
    for (const auto& root : engine.activeScene()->rootObjects()) Collect(*root, objects);
    int placeholders = 0, cameras = 0;
    engine::GameObject* chosen = nullptr;
    for (engine::GameObject* o : objects) {
        // The comparison adds 1 or 0, so this counts the matches.
        placeholders += o->name() == TrackBuilder::kPlayerCarObject;
        cameras += o->GetComponent<engine::Camera>() != nullptr;
        if (o->name() == "Chosen car") chosen = o;
    }
    EXPECT_EQ(placeholders, 0);
    EXPECT_EQ(cameras, 0);  // the chosen car brings its own
    ASSERT_NE(chosen, nullptr);
    // The spawner above adds no such component, so it has to have been put on the returned car
    // during the build.
    EXPECT_NE(chosen->GetComponent<PositioningCar>(), nullptr);
}

// The look at the road asked for on the command line reaches the track scene through the engine's
// DirectStart; a new engine starts without it.
TEST(TrackSceneStart, TheRoadCameraStandsWhereTheEngineWasToldAndOnlyThere) {
    struct Case {
        std::optional<float> cameraAt;
        int roadCameras;
    };
    // The case without a camera comes second on purpose: a distance left over from the first
    // engine would show up as a road camera there.
    for (const Case& c : {Case{120.0f, 1}, Case{std::nullopt, 0}}) {
        SCOPED_TRACE(c.cameraAt.value_or(-1.0f));
        engine::Engine engine;
        RegisterTrackScenes(engine);
        // Set after the engine is created and before the scene is loaded, since the track scene
        // reads it while it is being built.
        if (c.cameraAt) DirectStart::Current().cameraAt = c.cameraAt;
        engine.LoadScene("test_track");
        auto* track = engine.FindObjectOfType<K::Track>();
        ASSERT_NE(track, nullptr);
        int roadCameras = 0;
        for (engine::Camera* camera : engine.FindObjectsOfType<engine::Camera>()) {
            // The road camera is told from the others by its depth of 100 or more; the player's
            // camera must stay below that for the count to be right.
            if (camera->depth < 100.0f) continue;
            ++roadCameras;
            K::TrackPosition at;
            track->GetPosition(*c.cameraAt, at, 0, false);
            const Vector3 p = camera->transform().position();
            EXPECT_NEAR(glm::distance(Vector3(p.x, 0.0f, p.z), Vector3(at.coords.x, 0.0f, at.coords.z)), 0.0f,
                        0.01f);
            // The camera stands directly over the centre line, 2.8 m above the road's height at
            // that distance.
            EXPECT_NEAR(p.y - at.coords.y, 2.8f, 0.01f);
        }
        EXPECT_EQ(roadCameras, c.roadCameras);
    }
}
