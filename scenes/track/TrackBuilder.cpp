/*
 * Turns a track definition into scene objects: the road first, then land and scenery, traffic, and
 * the race with its car, controller and screens, as the options ask. The curves are checked before
 * any object is made, and the road's tables are built before anything is laid out along it. The
 * visual pass samples the road into a shared sampler, which the terrain, the dressing and the
 * drivable area then read, so the samples must be complete first. The race pass reports whether
 * its car needs a camera, and the build adds one behind the start if so.
 */
#include "scenes/track/TrackBuilder.h"

#include <fmt/format.h>

#include "car/WorldLoading.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "race/DamageSystem.h"
#include "race/FramerateTracker.h"
#include "race/PositioningCar.h"
#include "race/PositioningSystem.h"
#include "race/RaceGraphRecorder.h"
#include "race/controller/GameController.h"
#include "race/hud/PreloaderReviveAdverts.h"
#include "race/hud/RaceHud.h"
#include "race/hud/RevivePopup.h"
#include "road/Block.h"
#include "road/Lane.h"
#include "road/OutOfBounds.h"
#include "road/Track.h"
#include "road/TrackBounds.h"
#include "road/TrackData.h"
#include "road/spline/BezierCurve.h"
#include "road/weather/Sunlight.h"
#include "scenes/AchievementsBuilder.h"
#include "scenes/DirectStart.h"
#include "scenes/track/CurveLibrary.h"
#include "scenes/track/DrivableArea.h"
#include "scenes/track/ResultsScreen.h"
#include "scenes/track/RoadGeometry.h"
#include "scenes/track/Scenery.h"
#include "scenes/track/Terrain.h"
#include "scenes/track/ThemeStyle.h"
#include "scenes/track/TrafficBuilder.h"
#include "scenes/track/WeatherBuilder.h"
#include "services/adverts/RaceAdverts.h"
#include "services/adverts/library/RewardedVideoUnit.h"

namespace kestova::scenes {

namespace K = Orrindale::Kestova;
using engine::Vector3;

namespace {

// Returns null before adding a component when the curve can't be had, so a failed call leaves the
// object without a spline. The pointer returned is borrowed: the component belongs to the object.
K::Spline::BezierCurve* AddCurve(engine::GameObject& object, const std::filesystem::path& root,
                                 const std::string& path) {
    auto curve = CurveLibrary::Get(root, path);
    if (!curve) return nullptr;
    auto& spline = object.AddComponent<K::Spline::BezierCurve>();
    spline.curve = std::move(curve);
    return &spline;
}

// Makes a track object with block children and lane grandchildren, and returns null as soon as one
// curve is missing. Blocks are appended in definition order, so track.blocks[b] matches
// definition.blocks[b]; BuildVisuals relies on that shared index.
K::Track* BuildRoad(const TrackDefinition& definition, const std::filesystem::path& root) {
    engine::GameObject& trackObject = engine::GameObject::Create(TrackBuilder::kTrackObject);
    K::Track& track = trackObject.AddComponent<K::Track>();
    track.distanceChunk = definition.distanceChunk;
    for (std::size_t b = 0; b < definition.blocks.size(); ++b) {
        const TrackDefinition::Block& def = definition.blocks[b];
        engine::GameObject& blockObject = engine::GameObject::Create(def.name, &trackObject.transform());
        K::Block& block = blockObject.AddComponent<K::Block>();
        block.reverse = def.reverse;
        block.applySpeedLimit = def.applySpeedLimit;
        block.maxTrafficSpeed = def.maxTrafficSpeed;
        block.direction = AddCurve(blockObject, root, def.direction);
        // The direction curve is the block's centre line, and a block can't be placed without it,
        // so the build stops here instead of going on with a gap in the road.
        if (!block.direction) return nullptr;
        for (std::size_t l = 0; l < def.lanes.size(); ++l) {
            engine::GameObject& laneObject =
                engine::GameObject::Create(fmt::format("Lane {}", l), &blockObject.transform());
            K::Lane& lane = laneObject.AddComponent<K::Lane>();
            lane.reverseCurve = def.lanes[l].reverseCurve;
            lane.curve = AddCurve(laneObject, root, def.lanes[l].curve);
            if (!lane.curve) return nullptr;
            block.lanes.push_back(&lane);
        }
        track.blocks.push_back(&block);
    }
    // The rest of the scene is laid out along the road, so its tables are needed now rather than
    // when the scene wakes.
    track.Build();
    // The first block seeds the box instead of a zero vector, which would pull the origin in: a
    // track spanning x from 500 to 700 would otherwise get a minimum of 0. With no blocks, min and
    // max keep the values they had.
    bool first = true;
    for (const engine::Ref<K::Block>& block : track.blocks) {
        if (first) {
            track.min = block->GetMin();
            track.max = block->GetMax();
        } else {
            track.min = glm::min(track.min, block->GetMin());
            track.max = glm::max(track.max, block->GetMax());
        }
        first = false;
    }
    return &track;
}

// The two materials are made on first use and then shared by the pieces placed, so changing one
// changes the look of the other pieces drawn with it. Being static, they outlive the reference
// returned here.
const std::shared_ptr<engine::Material>& VertexColoured(bool lit) {
    static const std::shared_ptr<engine::Material> litMaterial = engine::Material::Create("Lit", "Track lit");
    static const std::shared_ptr<engine::Material> unlitMaterial =
        engine::Material::Create("Unlit", "Track glow");
    return lit ? litMaterial : unlitMaterial;
}

// Puts one mesh piece on its own object under `parent`, on the layer and with the tag its role
// asks for.
engine::GameObject& Place(const MeshPiece& piece, engine::Transform& parent) {
    engine::GameObject& object = engine::GameObject::Create(piece.name, &parent);
    object.transform().SetPositionAndRotation(piece.position, piece.rotation);
    // Layers mark surfaces and tags mark things to hit, so a role gets one or the other. The
    // switch has no default, which lets a compiler warn when a new role is added without a
    // decision here.
    switch (piece.role) {
        case PieceRole::Road:
            object.SetLayer(TrackBuilder::kRoadLayer);
            break;
        case PieceRole::BrakingGround:
            object.SetLayer(TrackBuilder::kBrakingGroundLayer);
            break;
        case PieceRole::Obstacle:
            object.SetTag(TrackBuilder::kObstacleTag);
            break;
        case PieceRole::Signpost:
            object.SetTag(TrackBuilder::kSignpostTag);
            break;
        case PieceRole::Visual:
        case PieceRole::Glow:
            break;
    }
    // Only the four solid roles get a collider; Visual and Glow pieces can be driven through.
    switch (piece.role) {
        case PieceRole::Road:
        case PieceRole::BrakingGround:
        case PieceRole::Obstacle:
        case PieceRole::Signpost:
            // A box size of exactly zero means that no box was given, and the collider then
            // follows the mesh itself. One nonzero component is enough to choose the box, so a
            // size of (0, 2, 0) still counts as one.
            if (piece.boxSize != Vector3(0.0f)) {
                auto& box = object.AddComponent<engine::BoxCollider>();
                box.SetCenter(piece.boxCenter);
                box.SetSize(piece.boxSize);
            } else {
                object.AddComponent<engine::MeshCollider>().SetSharedMesh(*piece.mesh);
            }
            break;
        case PieceRole::Visual:
        case PieceRole::Glow:
            break;
    }
    // Glow is the one role drawn unlit; the others take the sun and ambient light.
    auto& renderer =
        engine::MeshRenderer::Attach(object, piece.mesh, VertexColoured(piece.role != PieceRole::Glow));
    // Flat ground and painted lines gain nothing from casting shadows.
    if (piece.role == PieceRole::Road || piece.role == PieceRole::BrakingGround ||
        piece.name.rfind("Terrain", 0) == 0 || piece.name.find("markings") != std::string::npos)
        renderer.castShadows = false;
    return object;
}

// Fills the current render settings from the style and makes the sun. The light is returned so
// that the weather can be built on it.
engine::Light& Environment(const ThemeStyle& style) {
    engine::RenderSettings& lighting = engine::RenderSettings::Current();
    // The settings are shared by whoever asks for the current ones, so values left by an earlier
    // scene are cleared first. Resetting after the assignments would wipe them.
    lighting.Reset();
    lighting.ambientLight = style.ambient;
    lighting.fog = true;
    lighting.fogColor = style.fog;
    lighting.fogStartDistance = style.fogStart;
    lighting.fogEndDistance = style.fogEnd;
    lighting.skyTopColor = style.skyTop;
    lighting.skyHorizonColor = style.skyHorizon;
    lighting.skyGroundColor = style.skyGround;
    engine::GameObject& sun = engine::GameObject::Create("Sun");
    auto& light = sun.AddComponent<engine::Light>();
    light.color = style.sun;
    // The sun's object faces along sunDirection, which must not be zero, since a zero vector can't
    // be normalised.
    sun.transform().SetRotation(engine::Quat::LookRotation(glm::normalize(style.sunDirection)));
    lighting.sun = &light;
    sun.AddComponent<K::Sunlight>().Sun = &light;
    return light;
}

// How far out from the centre line the land (or the next thing standing) begins on a side.
float LandEdge(const RoadProfile& profile, const Scenery& scenery, const SideScenery& side) {
    // The margins are added to the road's own edge offset. With an edge at 5 m, land begins at 8.5
    // m behind a kerb, 17 m at a cliff, 5.6 m behind a guardrail or wall, and at 5 m when there is
    // nothing.
    const float edge = RoadGeometry::EdgeOffset(profile, scenery);
    switch (side.edge) {
        case Edge::Kerb:
            return edge + 3.5f;
        case Edge::Cliff:
            return edge + 12.0f;
        case Edge::Guardrail:
        case Edge::Wall:
            return edge + 0.6f;
        case Edge::None:
            return edge;
    }
    // Reached only by a value outside the enum, which is treated like Edge::None.
    return edge;
}

// What BuildVisuals works out per block in its first pass and reuses when it makes meshes. Entries
// share their index with the definition's blocks. The end frames are adjusted between the two
// passes, so the stored frames, not freshly computed ones, must be used for the meshes.
struct BlockLayout {
    std::vector<RoadFrame> frames;
    RoadProfile profile;
    float start = 0.0f;            // along the track
    float edge[2] = {0.0f, 0.0f};  // where the land begins, left and right of the centre line
};

// Makes a trigger box, which reports overlaps but doesn't stop a car, and ties it to an
// OutOfBounds component. The box isn't sized here; that is left to the caller.
engine::GameObject& BoundsVolume(const char* name, engine::Transform* parent) {
    engine::GameObject& object = engine::GameObject::Create(name, parent);
    auto& trigger = object.AddComponent<engine::BoxCollider>();
    trigger.SetIsTrigger(true);
    object.AddComponent<K::OutOfBounds>().trigger = &trigger;
    return object;
}

// The volume under the whole track, and volumes over the ground just outside the drivable area,
// where a car that has left the road behind is out of the race.
void BuildBounds(const TrackDefinition& definition, K::Track& track,
                 const std::vector<DrivableArea::Box>& edge) {
    // The root volume has no parent and carries TrackBounds, while the edge volumes hang under it
    // and are sized directly from their boxes.
    engine::GameObject& root = BoundsVolume(TrackBuilder::kBoundsObject, nullptr);
    auto& bounds = root.AddComponent<K::TrackBounds>();
    bounds.track = &track;
    bounds.expansion = definition.boundsExpansion;
    bounds.offset = definition.boundsOffset;
    bounds.trigger = root.GetComponent<engine::BoxCollider>();
    bounds.Apply();
    for (const DrivableArea::Box& box : edge) {
        engine::GameObject& object = BoundsVolume(TrackBuilder::kAreaEndObject, &root.transform());
        object.transform().SetPosition(box.centre);
        object.GetComponent<engine::BoxCollider>()->SetSize(box.size);
    }
}

// Invisible walls where the land ends, far out beyond the drivable area.
void BuildWalls(const std::vector<DrivableArea::Box>& walls) {
    engine::GameObject& root = engine::GameObject::Create(TrackBuilder::kLandEndObject);
    for (const DrivableArea::Box& box : walls) {
        engine::GameObject& wall = engine::GameObject::Create("Wall", &root.transform());
        // The walls carry the same tag as obstacle pieces, so code that goes by the tag sees a
        // wall hit as an obstacle hit. Unlike the bounds volumes, these boxes are not triggers and
        // do stop a car.
        wall.SetTag(TrackBuilder::kObstacleTag);
        wall.transform().SetPosition(box.centre);
        wall.AddComponent<engine::BoxCollider>().SetSize(box.size);
    }
}

// Works in passes whose order matters: frames and samples, the run-offs, the joints between
// blocks, then meshes, land and bounds. The definition needs at least one block, because both ends
// are read with front() and back().
void BuildVisuals(const TrackDefinition& definition, K::Track& track) {
    // The style is layered from the inside out: the theme gives the base, the light setting alters
    // it, and the weather alters the result. The environment, terrain and scenery all take this
    // final style, so their colours agree.
    const ThemeStyle style = WeatherBuilder::Styled(
        ThemeStyle::Lit(ThemeStyle::For(definition.theme), definition.light), definition.weather);
    WeatherBuilder::Build(definition.weather, Environment(style));
    // The frame spacing along the road, shared by the blocks and both run-offs so that their
    // meshes are cut at the same density.
    constexpr float kStep = 2.0f;

    std::vector<BlockLayout> layout(definition.blocks.size());
    RoadSampler sampler;
    float start = 0.0f;
    for (std::size_t b = 0; b < definition.blocks.size(); ++b) {
        const K::Block& block = *track.blocks[b];
        const Scenery& scenery = definition.blocks[b].scenery;
        layout[b].frames = RoadGeometry::Frames(block, kStep);
        layout[b].profile = RoadProfile::Of(block);
        // Where the block begins along the whole track. Blocks 100 m and 250 m long start at 0 and
        // 100, and a third would start at 350; the running value is passed on to the road meshes.
        layout[b].start = start;
        layout[b].edge[0] = LandEdge(layout[b].profile, scenery, scenery.left);
        layout[b].edge[1] = LandEdge(layout[b].profile, scenery, scenery.right);
        start += block.Length();
        // Every second frame is enough for the sampler. Six frames give samples at 0, 2 and 4; the
        // skipped last one lies at the joint, where the next block or the finish run-off begins
        // with a sample of its own.
        for (std::size_t i = 0; i < layout[b].frames.size(); i += 2) {
            const RoadFrame& f = layout[b].frames[i];
            RoadSampler::Sample sample;
            sample.position = f.position;
            sample.right = f.right;
            // Index 0 is the left side and 1 the right, in the edges and the fills alike; swapping
            // one pair alone would put the wrong land beside the road.
            sample.edge[0] = layout[b].edge[0];
            sample.edge[1] = layout[b].edge[1];
            sample.fill[0] = scenery.left.fill;
            sample.fill[1] = scenery.right.fill;
            sample.block = static_cast<int>(b);
            sampler.Add(sample);
        }
    }

    // Run-off beyond both ends: the car keeps a road under it past the finish.
    const K::Block& first = *track.blocks.front();
    const K::Block& last = *track.blocks.back();
    const Vector3 startDirection = glm::normalize(first.GetStartDirection(0, false));
    const Vector3 endDirection = glm::normalize(last.GetEndDirection(0, false));
    // Begins 30 m behind the first point and runs forward to it, so its frames are in driving
    // order and its last one meets the road. The finish run-off starts at the last point and goes
    // on for 60 m.
    const std::vector<RoadFrame> before = RoadGeometry::Straight(
        first.GetStartPoint(0, false) - startDirection * 30.0f, startDirection, 30.0f, kStep);
    const std::vector<RoadFrame> after =
        RoadGeometry::Straight(last.GetEndPoint(0, false), endDirection, 60.0f, kStep);
    // The run-offs are sampled too, so that the terrain takes them into account as road. Their
    // samples leave fill and block at the defaults, as they belong to no block.
    for (const auto* apron : {&before, &after}) {
        for (const RoadFrame& f : *apron) {
            RoadSampler::Sample sample;
            sample.position = f.position;
            sample.right = f.right;
            sample.edge[0] = sample.edge[1] =
                RoadGeometry::EdgeOffset(layout.front().profile, definition.blocks.front().scenery);
            sampler.Add(sample);
        }
    }

    // Where two blocks meet at a slight angle, both end on the same cross-section (the mean of
    // theirs), so that no sliver opens on the outside of the bend.
    for (std::size_t b = 1; b < layout.size(); ++b) {
        RoadFrame& end = layout[b - 1].frames.back();
        RoadFrame& begin = layout[b].frames.front();
        // The normalised sum points halfway between the two: right vectors turned 0 and 10 degrees
        // give one at 5. It needs directions that aren't opposite, since those add up to zero.
        // Positions stay as they are; only the cross-section turns.
        const Vector3 right = glm::normalize(end.right + begin.right);
        const Vector3 forward = glm::normalize(end.forward + begin.forward);
        end.right = begin.right = right;
        end.forward = begin.forward = forward;
    }

    // Made only once the sampler holds the blocks and both run-offs, because the ground is fitted
    // to those samples. The scenery in turn needs the terrain.
    Terrain terrain(sampler, style, definition.theme);
    SceneryBuilder scenery(sampler, terrain, style, definition.theme);
    for (std::size_t b = 0; b < definition.blocks.size(); ++b) {
        K::Block& block = *track.blocks[b];
        const TrackDefinition::Block& def = definition.blocks[b];
        std::vector<MeshPiece> pieces = RoadGeometry::Block(layout[b].frames, layout[b].profile, def.scenery,
                                                            style, layout[b].start, def.name);
        std::vector<MeshPiece> dressing =
            scenery.Block(layout[b].frames, layout[b].profile, def.scenery, static_cast<int>(b), def.name);
        // Road and dressing go through the same placing step, under the block's own object. The
        // dressing pieces are moved from and must not be used after this.
        for (MeshPiece& piece : dressing) pieces.push_back(std::move(piece));
        for (const MeshPiece& piece : pieces) Place(piece, block.transform());
    }

    engine::GameObject& ends = engine::GameObject::Create("Ends");
    // The start apron's closing wall stands at its far (back) end.
    std::vector<RoadFrame> backwards(before.rbegin(), before.rend());
    // Reversing the order alone would leave the frames facing the road. Negating both forward and
    // right is a half turn about the upright axis; negating only one would mirror the
    // cross-section and swap its sides.
    for (RoadFrame& f : backwards) {
        f.forward = -f.forward;
        f.right = -f.right;
    }
    std::vector<MeshPiece> pieces = RoadGeometry::Apron(
        backwards, layout.front().profile, definition.blocks.front().scenery, style, "Start run-off");
    for (MeshPiece& piece : RoadGeometry::Apron(after, layout.back().profile,
                                                definition.blocks.back().scenery, style, "Finish run-off"))
        pieces.push_back(std::move(piece));
    // The start line a few frames in, or at the far end of a first block too short for that.
    const std::vector<RoadFrame>& firstFrames = layout.front().frames;
    // Index 3 is used when there are enough frames: 50 frames give 3, while 2 frames give 1. The
    // first block must have at least one frame, because size() - 1 on an empty list wraps round to
    // a huge number.
    for (MeshPiece& piece :
         RoadGeometry::StartFinish(firstFrames[std::min<std::size_t>(3, firstFrames.size() - 1)],
                                   layout.front().profile, definition.blocks.front().scenery, style, false))
        pieces.push_back(std::move(piece));
    for (MeshPiece& piece : RoadGeometry::StartFinish(layout.back().frames.back(), layout.back().profile,
                                                      definition.blocks.back().scenery, style, true))
        pieces.push_back(std::move(piece));
    for (const MeshPiece& piece : pieces) Place(piece, ends.transform());

    engine::GameObject& land = engine::GameObject::Create("Terrain");
    constexpr float kLandReach = 320.0f;
    for (const MeshPiece& piece : terrain.Tiles(track.min, track.max, kLandReach))
        Place(piece, land.transform());
    // One side of one block with water is enough for a sea under the whole track, and the drivable
    // area is told about it as well.
    bool water = false;
    for (const auto& b : definition.blocks)
        water = water || b.scenery.left.fill == Fill::Water || b.scenery.right.fill == Fill::Water;
    // Asks with the same bounds and reach as the tiles made above, so that the walls and the
    // out-of-race volumes follow the land that is really there. Change the reach for both or
    // neither.
    const std::vector<Terrain::TileIndex> tiles = terrain.TileIndices(track.min, track.max, kLandReach);
    const DrivableArea area(sampler, terrain, water);
    BuildWalls(area.Walls(tiles));
    if (water) {
        // Adds 800 m to the track's span, 400 m on either side, which is more than the land's
        // reach of 320 m. A track 1000 m wide gets a sea 1800 m wide. The y component isn't used.
        const Vector3 size = track.max - track.min + Vector3(800.0f);
        MeshPiece sea{"Water", engine::MeshBuilder::Plane(size.x, size.z, 4, 4, style.water),
                      PieceRole::Visual};
        sea.position = Vector3((track.min.x + track.max.x) * 0.5f, Terrain::kWaterLevel,
                               (track.min.z + track.max.z) * 0.5f);
        Place(sea, land.transform());
    }
    BuildBounds(definition, track, area.Boundary(tiles));
}

// A camera at chase height `behind` metres behind a point of the road, looking along it.
engine::GameObject& RoadCamera(K::Track& track, float distance, float behind, float depth) {
    K::TrackPosition at, ahead;
    // Two points are read: the camera stands by the first and looks at the second, 25 m further
    // on, so the view already turns into a bend.
    track.GetPosition(distance, at, 0, false);
    track.GetPosition(distance + 25.0f, ahead, 0, false);
    engine::GameObject& camera = engine::GameObject::Create(TrackBuilder::kCameraObject);
    camera.SetTag("MainCamera");
    auto& c = camera.AddComponent<engine::Camera>();
    c.farClipPlane = 1500.0f;
    c.depth = depth;
    // Despite its name this points along the road, so subtracting it moves the camera back. With
    // the road along +z, a point at z = 12 and a distance of 7, the camera stands at z = 5, 2.8 m
    // above the road point.
    const Vector3 back = glm::normalize(at.direction);
    camera.transform().SetPosition(at.coords - back * behind + Vector3(0.0f, 2.8f, 0.0f));
    camera.transform().LookAt(ahead.coords + Vector3(0.0f, 1.0f, 0.0f));
    return camera;
}

// The positioning system on the track, the player's car at the start and the race controller. A
// race the menus started (WorldLoading has its car) gets a placeholder where the car goes, which
// the controller replaces; a scene opened on its own gets the spawner's car (or the placeholder
// without a spawner), which the controller keeps. Returns the car when it brings its own camera.
engine::GameObject* BuildRace(K::Track& track, const std::string& scene) {
    engine::GameObject& system = engine::GameObject::Create(TrackBuilder::kPositioningObject);
    system.AddComponent<PositioningSystem>().m_PositioningPath = &track;

    const TrackStart start = TrackBuilder::StartOf(track);
    const bool menuRace = WorldLoading::Current().HasLoadingParams();
    // The spawner isn't even looked up for a menu race, since the controller will bring that car
    // itself.
    PlayerCarSpawner* spawner = menuRace ? nullptr : engine::FindService<PlayerCarSpawner>();
    engine::GameObject* car = spawner ? spawner->Spawn(start) : nullptr;
    // True for a menu race, for a scene without a spawner, and for a spawner that returned no car.
    // In these cases a bare object marks the start pose and is handed to the controller as its
    // placeholder.
    const bool placeholder = car == nullptr;
    if (placeholder) {
        car = &engine::GameObject::Create(TrackBuilder::kPlayerCarObject);
        car->transform().SetPositionAndRotation(start.position, start.rotation);
    }
    // A spawned car may already have this component, so it is added only when absent; a second one
    // would put the same car into positioning twice.
    if (car->GetComponent<PositioningCar>() == nullptr) car->AddComponent<PositioningCar>();

    // Made last, so that it wakes after the spawner's stand-in race and takes over from it.
    engine::GameObject& race = engine::GameObject::Create(TrackBuilder::kRaceObject);
    engine::GameObject& position = engine::GameObject::Create("Start Position", &race.transform());
    position.transform().SetPositionAndRotation(start.position, start.rotation);
    auto& damage = race.AddComponent<DamageSystem>();
    damage.calculator.Load(TrackBuilder::kDamageAsset);
    auto& controller = race.AddComponent<K::Controller::GameController>();
    controller.CarPositions = {&position};
    controller.damage = &damage;
    if (placeholder) controller.Placeholder = car;
    // A scene with no matching track data is still built; TrackId then keeps its default.
    if (const K::TrackData* data = K::TrackData::FindByScene(scene)) controller.TrackId = data->Id;
    // The race's graph for the results.
    race.AddComponent<RaceGraphRecorder>();
    // The revive offer, shown when the race asks for it.
    engine::GameObject& offer =
        engine::GameObject::Create(TrackBuilder::kRevivePopupObject, &race.transform());
    auto& popup = offer.AddComponent<RevivePopup>();
    popup.controller = &controller;
    // Hidden until the revive event fires. The listener holds a reference to this object, so the
    // object has to live for as long as the event can be raised.
    offer.SetActive(false);
    controller.OnRevive = std::make_shared<K::Events::VoidGameEvent>();
    controller.OnRevive->AddListener(&offer, "ShowRevivePopup", [&offer] { offer.SetActive(true); });
    // The rewarded video the offer (and the results screen's bonus) can pay with, kept loaded.
    engine::GameObject& adverts = engine::GameObject::Create(TrackBuilder::kAdvertsObject);
    auto& preloader = adverts.AddComponent<K::Adverts::RaceAdverts>();
    preloader.AdUnit =
        engine::Resources::Load<Fennmark::Adverts::RewardedVideoUnit>(TrackBuilder::kAdvertUnit);
    // Registered under the ReviveAdverts interface, so that users of the service depend on that
    // and not on the preloader behind it.
    engine::Engine::Current().Services().Provide<ReviveAdverts>(
        std::make_shared<PreloaderReviveAdverts>(preloader));
    // The frame-rate event at the race's end.
    race.AddComponent<K::FramerateTracker>().Controller = &controller;
    // The menus' car is dressed with its own camera by the race.
    return placeholder && !menuRace ? nullptr : car;
}

}  // namespace

// Works out where a car stands at the start: on a lane if one is found there, otherwise on the
// centre line, level, and facing along the road. It only reads the track, whose tables must have
// been built.
TrackStart TrackBuilder::StartOf(K::Track& track) {
    TrackStart start;
    start.track = &track;
    K::TrackPosition lane, centre;
    if (!track.GetLanePosition(kStartDistance, lane, 1, false))
        track.GetPosition(kStartDistance, lane, 0, false);
    start.position = lane.coords;
    Vector3 forward = lane.direction;
    // Dropping the vertical part keeps the car upright on a slope. A direction that is almost
    // straight up or down leaves too little to normalise, and the rotation then keeps its default.
    forward.y = 0.0f;
    if (glm::length(forward) > 1e-4f) start.rotation = engine::Quat::LookRotation(glm::normalize(forward));
    track.GetPosition(kStartDistance, centre, 0, false);
    // The signed distance from the centre line, positive to the right. Facing +z, the right-hand
    // vector is (1, 0, 0), so a lane 2 m towards +x gives 2. The floor on the length avoids
    // dividing by zero, and the fallback to the centre line gives 0.
    start.laneOffset = glm::dot(lane.coords - centre.coords,
                                Vector3(forward.z, 0.0f, -forward.x) / std::max(glm::length(forward), 1e-4f));
    return start;
}

// Tries the curves without making any scene object, and stops at the first problem, which is
// logged with the definition's source and the field at fault.
bool TrackBuilder::CheckCurves(const TrackDefinition& definition, const std::filesystem::path& assetsRoot) {
    const std::string source = definition.source.empty() ? definition.id : definition.source;
    float length = 0.0f;
    auto check = [&](const std::string& path, const std::string& field, bool centre) {
        const auto curve = CurveLibrary::Get(assetsRoot, path);
        if (!curve) return false;  // the curve's own line says why
        if (const std::optional<std::string> problem = curve->RoadProblem()) {
            engine::Log::Error(
                fmt::format("Track definition {}: {} \"{}\" {}", source, field, path, *problem));
            return false;
        }
        // Only block directions add to the road's length. Lanes run beside them, and counting
        // those would multiply the same stretch: a 100 m block with two lanes counts as 100, not
        // 300.
        if (centre) length += curve->Length();
        return true;
    };
    for (std::size_t b = 0; b < definition.blocks.size(); ++b) {
        const TrackDefinition::Block& block = definition.blocks[b];
        if (!check(block.direction, fmt::format("block {} direction", b), true)) return false;
        for (std::size_t l = 0; l < block.lanes.size(); ++l)
            if (!check(block.lanes[l].curve, fmt::format("block {} lane {} curve", b, l), false))
                return false;
    }
    // Written as a negated comparison so that a NaN length is refused too; a plain "greater than"
    // would let it through.
    if (!(length <= kMaxRoadLength)) {
        engine::Log::Error(fmt::format("Track definition {}: the road is {} m long, more than {} m", source,
                                       length, kMaxRoadLength));
        return false;
    }
    return true;
}

// Returns null when no road is asked for or the road can't be made; the other options depend on
// the road and do nothing without it.
K::Track* TrackBuilder::Build(const TrackDefinition& definition, const std::filesystem::path& assetsRoot,
                              const TrackBuildOptions& options) {
    if (!options.road) return nullptr;
    // Comes before BuildRoad so that a bad curve is refused while the scene is still untouched.
    if (!CheckCurves(definition, assetsRoot)) return nullptr;
    K::Track* track = BuildRoad(definition, assetsRoot);
    if (track == nullptr) {
        engine::Log::Error(fmt::format("Track {}: its road could not be built", definition.id));
        return nullptr;
    }
    if (options.visuals) BuildVisuals(definition, *track);
    if (options.race) TrafficBuilder::Build(definition, *track);
    // Null here means that a camera is still needed: either there is no race, or the race was
    // opened on its own and has only a placeholder. A menu race returns its placeholder, as its
    // real car brings a camera later.
    const engine::GameObject* car = options.race ? BuildRace(*track, definition.id) : nullptr;
    if (options.race && DirectStart::Current().hud) {
        RaceHud::Parts hud = RaceHud::Build(false);
        ResultsScreen::Build(hud);
    }
    if (options.race) AchievementsBuilder::AddToTrack();
    // A car of the spawner's brings its own camera; the placeholder needs one behind the start.
    if (options.visuals && car == nullptr) RoadCamera(*track, kStartDistance, 7.0f, 0.0f);
    // An extra view asked for by the caller, independent of the other options. It stands right
    // above the given point and has a greater depth than the start camera, so the two can be told
    // apart when both exist.
    if (options.cameraAt) RoadCamera(*track, *options.cameraAt, 0.0f, 100.0f);
    return track;
}

}  // namespace kestova::scenes
