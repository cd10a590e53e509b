// Every track scene built whole, headless, and checked as a car will meet it: what it drives on
// and hits, the out-of-bounds volumes that must catch a fall but never the road, the route and the
// player's car at the start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "car/RaceLink.h"
#include "car/builder/CarBuilder.h"
#include "car/handling/CarController.h"
#include "car/input/UserControl.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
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

const std::filesystem::path kAssets = KESTOVA_ASSETS_DIR;

bool EndsWith(const std::string& s, std::string_view end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

void Collect(engine::GameObject& object, std::vector<engine::GameObject*>& into) {
    into.push_back(&object);
    for (int i = 0; i < object.transform().childCount(); ++i)
        Collect(object.transform().GetChild(i)->gameObject(), into);
}

class TrackScene : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        definition = TrackDefinition::Load(kAssets / "tracks" / (GetParam() + ".json"));
        ASSERT_TRUE(definition.has_value());
        engine = std::make_unique<engine::Engine>();
        engine->RegisterScene(GetParam(),
                              [this](engine::Scene&) { track = TrackBuilder::Build(*definition, kAssets); });
        engine->LoadScene(GetParam());
        ASSERT_NE(track, nullptr);
        for (const auto& root : engine->activeScene()->rootObjects()) Collect(*root, objects);
        volumes = engine->FindObjectsOfType<K::OutOfBounds>();
        engine::Physics::SyncTransforms();
    }

    bool OutOfBounds(const Vector3& p) const {
        for (const K::OutOfBounds* v : volumes)
            if (v->Contains(p)) return true;
        return false;
    }

    std::optional<TrackDefinition> definition;
    std::unique_ptr<engine::Engine> engine;
    K::Track* track = nullptr;
    std::vector<engine::GameObject*> objects;
    std::vector<K::OutOfBounds*> volumes;
};

std::string Name(const testing::TestParamInfo<std::string>& info) {
    return info.param;
}

}  // namespace

TEST_P(TrackScene, EverySurfaceCollidesOnItsLayerWithItsTag) {
    int roads = 0, shoulders = 0, obstacles = 0, signposts = 0, walls = 0, verges = 0, tiles = 0;
    for (const engine::GameObject* o : objects) {
        const std::string& name = o->name();
        const bool collides = o->GetComponent<engine::Collider>() != nullptr;
        if (EndsWith(name, " road")) {
            ++roads;
            EXPECT_EQ(o->layer(), TrackBuilder::kRoadLayer) << name;
            EXPECT_NE(o->GetComponent<engine::MeshCollider>(), nullptr) << name;
        } else if (EndsWith(name, " shoulders") || EndsWith(name, " verge") ||
                   name.rfind("Terrain ", 0) == 0) {
            // Loose ground: what lies beside the road carries the car and slows it.
            ++(EndsWith(name, " shoulders") ? shoulders : EndsWith(name, " verge") ? verges : tiles);
            EXPECT_EQ(o->layer(), TrackBuilder::kBrakingGroundLayer) << name;
            EXPECT_NE(o->GetComponent<engine::MeshCollider>(), nullptr) << name;
            EXPECT_EQ(o->tag(), "Untagged") << name;
        } else if (EndsWith(name, " edges") || EndsWith(name, " barrier") || EndsWith(name, " buildings") ||
                   EndsWith(name, "gantry")) {
            ++obstacles;
            EXPECT_EQ(o->tag(), TrackBuilder::kObstacleTag) << name;
            EXPECT_TRUE(collides) << name;
        } else if (name.find("signpost") != std::string::npos) {
            ++signposts;
            EXPECT_EQ(o->tag(), TrackBuilder::kSignpostTag) << name;
            EXPECT_EQ(o->GetComponents<engine::Collider>().size(), 1u) << name;
            EXPECT_NE(o->GetComponent<engine::BoxCollider>(), nullptr) << name;
            EXPECT_EQ(o->transform().childCount(), 0) << name;
        } else if (name == "Wall") {
            ++walls;
            EXPECT_EQ(o->tag(), TrackBuilder::kObstacleTag) << name;
            EXPECT_NE(o->GetComponent<engine::BoxCollider>(), nullptr) << name;
            EXPECT_EQ(o->GetComponent<engine::Renderer>(), nullptr) << name;
        } else if (EndsWith(name, " markings") || EndsWith(name, " plants")) {
            EXPECT_FALSE(collides) << name << " is only to be seen";
        }
    }
    // Both run-off aprons have a road, shoulders and verges of their own, and every tile of land
    // is solid.
    EXPECT_EQ(roads, track->Count() + 2);
    EXPECT_EQ(shoulders, track->Count() + 2);
    EXPECT_EQ(verges, track->Count() + 2);
    EXPECT_GT(tiles, 0);
    EXPECT_GT(walls, 0);
    EXPECT_GT(obstacles, 0);
    EXPECT_GT(signposts, 0);
}

TEST_P(TrackScene, TheRoadIsSolidUnderEveryLaneAndClearOfTheOutOfBoundsVolumes) {
    ASSERT_FALSE(volumes.empty());
    constexpr std::uint32_t kRoadMask = 1u << TrackBuilder::kRoadLayer;
    // Every 5 m, and a hair either side of every join between blocks, where the road meshes of two
    // blocks meet.
    std::vector<float> distances;
    for (float d = 0.5f; d <= track->Length; d += 5.0f) distances.push_back(d);
    float join = 0.0f;
    for (int b = 0; b + 1 < track->Count(); ++b) {
        join += track->blocks[b]->Length();
        distances.push_back(join - 0.03f);
        distances.push_back(join + 0.03f);
    }
    int misses = 0;
    for (float d : distances) {
        // The centre line may run over a median: it is only kept clear of the volumes.
        for (std::uint8_t lane : {0, 1, 2}) {
            for (bool opposite : {false, true}) {
                K::TrackPosition p;
                if (lane == 0)
                    track->GetPosition(d, p, 0, false);
                else
                    track->GetLanePosition(d, p, lane, opposite);
                for (float lift : {0.3f, 1.5f, 3.0f})
                    EXPECT_FALSE(OutOfBounds(p.coords + Vector3(0.0f, lift, 0.0f))) << fmt::format(
                        "{:.2f} m, lane {}{}, {} m up", d, lane, opposite ? " opposite" : "", lift);
                if (lane == 0) continue;
                engine::RaycastHit hit;
                const bool onRoad = engine::Physics::Raycast(p.coords + Vector3(0.0f, 2.0f, 0.0f),
                                                             Vector3(0, -1, 0), hit, 4.0f, kRoadMask);
                if (!onRoad || std::abs(hit.point.y - p.coords.y) > 0.1f) {
                    ++misses;
                    ADD_FAILURE() << fmt::format(
                        "no road under {:.2f} m, lane {}{} ({:.2f} {:.2f} {:.2f}){}", d, lane,
                        opposite ? " opposite" : "", p.coords.x, p.coords.y, p.coords.z,
                        onRoad ? fmt::format(": the road is {:.2f} m off", hit.point.y - p.coords.y) : "");
                }
                // Nothing else is met first: the land beside the road never rises through it.
                engine::RaycastHit first;
                if (engine::Physics::Raycast(p.coords + Vector3(0.0f, 2.0f, 0.0f), Vector3(0, -1, 0), first,
                                             4.0f, engine::Physics::AllLayers,
                                             engine::QueryTriggerInteraction::Ignore) &&
                    first.layer != TrackBuilder::kRoadLayer) {
                    ++misses;
                    ADD_FAILURE() << fmt::format("{} over the road at {:.2f} m, lane {}{}, {:.2f} m up",
                                                 first.collider()->gameObject().name(), d, lane,
                                                 opposite ? " opposite" : "", first.point.y - p.coords.y);
                }
            }
        }
        if (misses > 5) break;
    }
}

// Every point of the land and the verges, as the player sees them, has a collider under the car:
// rays from above points spread over each of their triangles stop on or above the surface.
TEST_P(TrackScene, TheVisibleLandIsSolidEverywhere) {
    // Points inside each triangle, away from its corners and edges, where the surface is an
    // interpolation the collider has to match.
    constexpr float kPoints[][3] = {{1 / 3.0f, 1 / 3.0f, 1 / 3.0f}, {0.7f, 0.2f, 0.1f}, {0.1f, 0.15f, 0.75f}};
    int tested = 0, misses = 0;
    for (const engine::GameObject* o : objects) {
        const std::string& name = o->name();
        if (name.rfind("Terrain ", 0) != 0 && !EndsWith(name, " verge")) continue;
        const auto* filter = o->GetComponent<engine::MeshFilter>();
        ASSERT_NE(filter, nullptr) << name;
        const engine::Mesh& mesh = *filter->sharedMesh();
        const auto& v = mesh.vertices();
        const auto& idx = mesh.indices();
        for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
            const float* w = kPoints[(t / 3) % 3];
            const Vector3 p =
                o->transform().TransformPoint(v[idx[t]] * w[0] + v[idx[t + 1]] * w[1] + v[idx[t + 2]] * w[2]);
            engine::RaycastHit hit;
            ++tested;
            const bool solid =
                engine::Physics::Raycast(p + Vector3(0.0f, 3.0f, 0.0f), Vector3(0, -1, 0), hit, 6.0f,
                                         engine::Physics::AllLayers, engine::QueryTriggerInteraction::Ignore);
            if (solid && hit.point.y > p.y - 0.05f) continue;
            if (++misses <= 5)
                ADD_FAILURE() << fmt::format(
                    "{}: nothing holds the car at ({:.1f} {:.2f} {:.1f}){}", name, p.x, p.y, p.z,
                    solid ? fmt::format(", the collider is {:.2f} m lower", p.y - hit.point.y) : "");
        }
    }
    EXPECT_GT(tested, 10000);
    EXPECT_EQ(misses, 0);
}

// Walking out from the road across the land, on each side every 25 m, the ground stays solid and
// an out-of-bounds volume over it is met once the drivable area ends: never on the road or its
// edges, and not far out either.
TEST_P(TrackScene, TheDrivableAreaEndsInOutOfBoundsVolumesOverTheGround) {
    constexpr std::uint32_t kGroundMask =
        (1u << TrackBuilder::kRoadLayer) | (1u << TrackBuilder::kBrakingGroundLayer);
    // Road points by distance, to stop where the walk nears another stretch of the road.
    std::vector<std::pair<float, Vector3>> line;
    for (float d = 0.0f; d <= track->Length; d += 2.0f) line.emplace_back(d, track->GetRoutePosition(d));
    auto nearOtherRoad = [&](float d, const Vector3& p) {
        for (const auto& [e, q] : line)
            if (std::abs(e - d) > 40.0f && glm::distance(Vector3(p.x, 0, p.z), Vector3(q.x, 0, q.z)) < 25.0f)
                return true;
        return false;
    };
    int walks = 0;
    float nearest = 1e9f, farthest = 0.0f;
    for (float d = 0.0f; d <= track->Length; d += 25.0f) {
        K::TrackPosition p;
        track->GetPosition(d, p, 0, false);
        const Vector3 right = glm::normalize(Vector3(p.direction.z, 0.0f, -p.direction.x));
        for (float side : {-1.0f, 1.0f}) {
            const std::string where = fmt::format("{:.0f} m, {} side", d, side < 0 ? "left" : "right");
            float caught = -1.0f;
            bool interrupted = false;
            for (float out = 0.0f; out <= 120.0f && caught < 0.0f; out += 1.0f) {
                const Vector3 plan = p.coords + right * (side * out);
                if (nearOtherRoad(d, plan)) {
                    interrupted = true;
                    break;
                }
                engine::RaycastHit ground;
                ASSERT_TRUE(engine::Physics::Raycast(plan + Vector3(0.0f, 600.0f, 0.0f), Vector3(0, -1, 0),
                                                     ground, 1200.0f, kGroundMask,
                                                     engine::QueryTriggerInteraction::Ignore))
                    << where << ", " << out << " m out: no ground";
                // A car standing there, and one jumping a little.
                if (OutOfBounds(ground.point + Vector3(0.0f, 0.5f, 0.0f)) &&
                    OutOfBounds(ground.point + Vector3(0.0f, 2.0f, 0.0f)))
                    caught = out;
            }
            if (interrupted) continue;
            ++walks;
            ASSERT_GE(caught, 0.0f) << where << ": never out of bounds within 120 m";
            EXPECT_GE(caught, 15.0f) << where;
            EXPECT_LE(caught, 80.0f) << where;
            nearest = std::min(nearest, caught);
            farthest = std::max(farthest, caught);
        }
    }
    std::printf("%s: the drivable area ends %.0f-%.0f m from the centre line (%d walks)\n",
                GetParam().c_str(), nearest, farthest, walks);
    EXPECT_GT(walks, static_cast<int>(track->Length / 25.0f));
}

namespace {

// Feeds a car its inputs every frame.
class OffRoadDriver : public engine::Component {
public:
    std::function<void(CarController&)> drive;
    engine::Ref<CarController> car;
    void Update() override {
        if (car && drive) drive(*car);
    }
};

}  // namespace

// A car steered off the road at several places on each side, with nothing of a race around it,
// drives on over the land and never sinks into it or flies off; where the land is open it gets
// far from the road, and there it meets the end of the drivable area.
TEST_P(TrackScene, ACarDrivenOffTheRoadStaysOnTheGround) {
    engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
    constexpr std::uint32_t kGroundMask =
        (1u << TrackBuilder::kRoadLayer) | (1u << TrackBuilder::kBrakingGroundLayer);
    auto roadDistance = [&](const Vector3& at) {
        float best = 1e9f;
        for (float d = 0.0f; d <= track->Length; d += 2.0f) {
            const Vector3 q = track->GetRoutePosition(d);
            best = std::min(best, glm::distance(Vector3(at.x, 0, at.z), Vector3(q.x, 0, q.z)));
        }
        return best;
    };
    // Up to three places on each side where the land lies open beside the road (no rail, wall,
    // kerb or cutting), spread along the track, and two where something closes the side off.
    struct Place {
        float distance;
        float side;
    };
    std::vector<Place> places;
    for (float side : {-1.0f, 1.0f}) {
        std::vector<float> open, closed;
        float start = 0.0f;
        for (std::size_t b = 0; b < definition->blocks.size(); ++b) {
            const Scenery& scenery = definition->blocks[b].scenery;
            const SideScenery& here = side < 0 ? scenery.left : scenery.right;
            const float middle = start + track->blocks[b]->Length() * 0.5f;
            (here.edge == Edge::None && here.fill != Fill::Water ? open : closed).push_back(middle);
            start += track->blocks[b]->Length();
        }
        for (const auto* list : {&open, &closed}) {
            const std::size_t want = list == &open ? 3 : 2;
            for (std::size_t k = 0; k < std::min(want, list->size()); ++k)
                places.push_back(
                    {(*list)[list->size() * (2 * k + 1) / (2 * std::min(want, list->size()))], side});
        }
    }
    int offRoad = 0;
    for (const Place& place : places) {
        const float d = place.distance, side = place.side;
        K::TrackPosition p;
        track->GetPosition(d, p, 0, false);
        const Vector3 forward = glm::normalize(Vector3(p.direction.x, 0.0f, p.direction.z));
        const Vector3 right(forward.z, 0.0f, -forward.x);
        {
            const std::string where = fmt::format("{:.0f} m, {} side", d, side < 0 ? "left" : "right");
            CarPose pose;
            pose.position = p.coords + right * (side * 2.0f);
            pose.rotation = glm::angleAxis(glm::radians(-side * 50.0f), Vector3(0, 1, 0)) *
                            engine::Quat::LookRotation(forward);
            engine::GameObject* object = CarBuilder::BuildCar(3, pose);
            ASSERT_NE(object, nullptr);
            CarController& car = *object->GetComponent<CarController>();
            // The player's input component marks the car as the one the race watches; it stays
            // switched off so that the driver below has the car to itself.
            object->AddComponent<UserControl>().SetEnabled(false);
            struct Race : RaceLink {
                int reports = 0;
                void PlayerOutOfBounds() override { ++reports; }
            } race;
            engine->Services().Provide<RaceLink>(race);
            int& reports = race.reports;
            auto& driver = object->AddComponent<OffRoadDriver>();
            driver.SetExecutionOrder(-10);
            driver.car = &car;
            driver.drive = [](CarController& c) { c.UpdateControls(0.0f, 0.6f, false, false); };
            engine->Step();
            car.rigidbody()->SetVelocity(object->transform().forward() * (40.0f / 3.6f));
            float worst = 0.0f, away = 0.0f;
            bool caught = false;
            for (int frame = 0; frame < 14 * 60; ++frame) {
                engine->Step();
                const Vector3 at = object->transform().position();
                engine::RaycastHit ground;
                ASSERT_TRUE(engine::Physics::Raycast(at + Vector3(0.0f, 600.0f, 0.0f), Vector3(0, -1, 0),
                                                     ground, 1200.0f, kGroundMask,
                                                     engine::QueryTriggerInteraction::Ignore))
                    << where << ": no ground under the car at " << frame / 60.0f << " s";
                worst = std::max(worst, std::abs(at.y - ground.point.y));
                caught = caught || OutOfBounds(at);
                if (frame % 30 == 0) away = std::max(away, roadDistance(at));
            }
            std::printf("%s %s: %.0f m from the road, %.2f m off the ground at worst%s\n", GetParam().c_str(),
                        where.c_str(), away, worst, caught ? ", out of bounds" : "");
            EXPECT_LT(worst, 3.0f) << where;
            // A race hears of it whenever the car was out (also when it only brushed a volume).
            if (caught) {
                EXPECT_GT(reports, 0) << where;
            }
            if (away > 15.0f) ++offRoad;
            // The drivable area ends some 40 m from the road at most.
            if (away > 45.0f) {
                EXPECT_TRUE(caught) << where << ": " << away << " m from the road and still in bounds";
            }
            // Without a race nothing ends there: the car turns round and drives back to where it
            // left the road, backing away from whatever it runs into (a tree stump or a signpost)
            // as a player would.
            if (away > 15.0f) {
                const Vector3 target = p.coords;
                float stuck = 0.0f, reversing = 0.0f;
                driver.drive = [target, &stuck, &reversing](CarController& c) {
                    const float dt = 1.0f / 60.0f;
                    const Vector3 to = target - c.transform().position();
                    const float angle = engine::Vec::SignedAngle(
                        c.transform().forward(), Vector3(to.x, 0.0f, to.z), engine::kVectorUp);
                    const float steer = std::clamp(angle / 30.0f, -1.0f, 1.0f);
                    if (reversing > 0.0f) {
                        reversing -= dt;
                        c.UpdateControls(-steer, -0.6f, false, false);
                        return;
                    }
                    stuck = c.SpeedInHour() < 2.0f ? stuck + dt : 0.0f;
                    if (stuck > 1.0f) {
                        stuck = 0.0f;
                        reversing = 2.0f;
                    }
                    c.UpdateControls(steer, 0.6f, false, false);
                };
                float closest = 1e9f;
                for (int frame = 0; frame < 60 * 60 && closest > 6.0f; ++frame) {
                    engine->Step();
                    closest = std::min(closest, glm::distance(object->transform().position(), target));
                }
                EXPECT_LE(closest, 6.0f) << where << ": the car did not get back to the road";
            }
            engine->Services().Withdraw<RaceLink>(race);
            engine::GameObject::Destroy(*object);
            engine->Step();
        }
    }
    // Where the land is open the car gets far out (the city is lined with kerbs and buildings).
    if (definition->theme != Theme::City) {
        EXPECT_GT(offRoad, 0);
    }
}

TEST_P(TrackScene, TheRaceHasItsRouteAndThePlayersCarStandsAtTheStart) {
    engine->Step();  // the ranking is made on the first frame
    ASSERT_NE(PositioningSystem::Instance(), nullptr);
    EXPECT_EQ(PositioningSystem::PositioningPath(), track);
    const engine::GameObject* car = nullptr;
    for (const engine::GameObject* o : objects)
        if (o->name() == TrackBuilder::kPlayerCarObject) car = o;
    ASSERT_NE(car, nullptr);
    ASSERT_NE(car->GetComponent<PositioningCar>(), nullptr);
    K::TrackPosition lane;
    track->GetLanePosition(TrackBuilder::kStartDistance, lane, 1, false);
    EXPECT_LT(glm::distance(car->transform().position(), lane.coords), 0.01f);
    EXPECT_GT(glm::dot(car->transform().forward(), glm::normalize(lane.direction)), 0.99f);
    EXPECT_EQ(PositioningSystem::GetCarPos(*car), 0);
    EXPECT_NE(engine::Camera::main(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(EveryTrack, TrackScene, testing::ValuesIn(TrackIds(kAssets)), Name);

TEST(TrackSceneStart, TheSpawnersCarTakesThePlaceholdersPlace) {
    const auto definition = TrackDefinition::Load(kAssets / "tracks" / "test_track.json");
    ASSERT_TRUE(definition.has_value());
    engine::Engine engine;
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
    engine.Services().Provide<PlayerCarSpawner>(spawner);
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
        placeholders += o->name() == TrackBuilder::kPlayerCarObject;
        cameras += o->GetComponent<engine::Camera>() != nullptr;
        if (o->name() == "Chosen car") chosen = o;
    }
    EXPECT_EQ(placeholders, 0);
    EXPECT_EQ(cameras, 0);  // the chosen car brings its own
    ASSERT_NE(chosen, nullptr);
    EXPECT_NE(chosen->GetComponent<PositioningCar>(), nullptr);
}

// The look at the road asked for on the command line reaches the track scene through the engine's
// DirectStart; a new engine starts without it.
TEST(TrackSceneStart, TheRoadCameraStandsWhereTheEngineWasToldAndOnlyThere) {
    struct Case {
        std::optional<float> cameraAt;
        int roadCameras;
    };
    for (const Case& c : {Case{120.0f, 1}, Case{std::nullopt, 0}}) {
        SCOPED_TRACE(c.cameraAt.value_or(-1.0f));
        engine::Engine engine;
        RegisterTrackScenes(engine);
        if (c.cameraAt) DirectStart::Current().cameraAt = c.cameraAt;
        engine.LoadScene("test_track");
        auto* track = engine.FindObjectOfType<K::Track>();
        ASSERT_NE(track, nullptr);
        int roadCameras = 0;
        for (engine::Camera* camera : engine.FindObjectsOfType<engine::Camera>()) {
            if (camera->depth < 100.0f) continue;
            ++roadCameras;
            K::TrackPosition at;
            track->GetPosition(*c.cameraAt, at, 0, false);
            const Vector3 p = camera->transform().position();
            EXPECT_NEAR(glm::distance(Vector3(p.x, 0.0f, p.z), Vector3(at.coords.x, 0.0f, at.coords.z)), 0.0f,
                        0.01f);
            EXPECT_NEAR(p.y - at.coords.y, 2.8f, 0.01f);
        }
        EXPECT_EQ(roadCameras, c.roadCameras);
    }
}
