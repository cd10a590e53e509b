#include "scenes/track/TrackBuilder.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "road/Block.h"
#include "road/Lane.h"
#include "road/Track.h"
#include "road/spline/BezierCurve.h"
#include "scenes/track/CurveLibrary.h"

namespace kestova::scenes {

namespace K = Orrindale::Kestova;

namespace {

K::Spline::BezierCurve* AddCurve(engine::GameObject& object, const std::filesystem::path& root,
                                 const std::string& path) {
    auto curve = CurveLibrary::Get(root, path);
    if (!curve) return nullptr;
    auto& spline = object.AddComponent<K::Spline::BezierCurve>();
    spline.curve = std::move(curve);
    return &spline;
}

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

}  // namespace

K::Track* TrackBuilder::Build(const TrackDefinition& definition, const std::filesystem::path& assetsRoot,
                              const TrackBuildOptions& options) {
    if (!options.road) return nullptr;
    K::Track* track = BuildRoad(definition, assetsRoot);
    if (track == nullptr) {
        engine::Log::Error(fmt::format("Track {}: its road could not be built", definition.id));
        return nullptr;
    }
    return track;
}

}  // namespace kestova::scenes
