#pragma once
// Small roads built in code for the road tests: straight blocks with a centre line and lanes
// offset to each side, authored the way the road tools write them (opposite lanes drawn along the
// centre line and flagged as reversed).
#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "road/Block.h"
#include "road/Lane.h"
#include "road/Track.h"
#include "road/data/BezierCurve.h"
#include "road/spline/BezierCurve.h"

namespace road_test {

using engine::Vector3;
using Orrindale::Kestova::Block;
using Orrindale::Kestova::Lane;
using Orrindale::Kestova::Track;
namespace Data = Orrindale::Kestova::Data;
namespace Spline = Orrindale::Kestova::Spline;

// A polyline through `points` (game frame), each piece sampled into `smoothness` equal segments.
inline std::shared_ptr<Data::BezierCurve> Polyline(const std::vector<Vector3>& points, int smoothness) {
    std::string text;
    auto line = [&text](const Vector3& p) {
        // The export is right-handed and Z-up: (a, b, c) reads back as (-a, c, -b).
        text += fmt::format("{},{},{}\n", -p.x, -p.z, p.y);
    };
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector3 in = i > 0 ? (points[i] - points[i - 1]) / 3.0f : points[i + 1] - points[i];
        const Vector3 out = i + 1 < points.size() ? (points[i + 1] - points[i]) / 3.0f : in;
        line(points[i]);
        line(points[i] - in);
        line(points[i] + out);
    }
    auto curve = std::make_shared<Data::BezierCurve>();
    EXPECT_TRUE(curve->LoadFromAsset(text, static_cast<std::uint8_t>(smoothness)));
    return curve;
}

struct BlockSetup {
    Vector3 from{0.0f};
    Vector3 to{0.0f, 0.0f, 100.0f};
    int forwardLanes = 2;
    int oppositeLanes = 2;
    bool reverse = false;  // author every curve the other way round and flag it
    int smoothness = 10;
    float laneWidth = 3.5f;
};

class RoadFixture {
public:
    RoadFixture() : ownEngine_(std::make_unique<engine::Engine>()), engine(*ownEngine_) { Init(); }
    // A second road in another fixture's engine.
    explicit RoadFixture(engine::Engine& shared) : engine(shared) { Init(); }

    void Init() {
        root = &engine::GameObject::Create("Track");
        track = &root->AddComponent<Track>();
    }

    Block& AddBlock(const BlockSetup& setup) {
        engine::GameObject& object =
            engine::GameObject::Create(fmt::format("Block {}", track->blocks.size()), &root->transform());
        Block& block = object.AddComponent<Block>();
        block.reverse = setup.reverse;
        block.direction = &AddCurve(object, "centre", setup.from, setup.to, setup.reverse, setup.smoothness);

        const Vector3 along = glm::normalize(setup.to - setup.from);
        const Vector3 right(along.z, 0.0f, -along.x);
        auto addLane = [&](int lane, bool opposite) {
            const float offset =
                (static_cast<float>(lane) - 0.5f) * setup.laneWidth * (opposite ? -1.0f : 1.0f);
            const Vector3 shift = right * offset;
            // Written along the centre line; opposite traffic reads it backwards. A reversed block
            // flips every curve and every flag.
            const bool backwards = opposite != setup.reverse;
            engine::GameObject& laneObject = engine::GameObject::Create(
                fmt::format("{}{}", opposite ? 'o' : 'f', lane), &object.transform());
            Lane& l = laneObject.AddComponent<Lane>();
            l.reverseCurve = backwards;
            l.curve = &AddCurve(laneObject, "curve", setup.from + shift, setup.to + shift, setup.reverse,
                                setup.smoothness);
            block.lanes.push_back(&l);
        };
        for (int i = 1; i <= setup.forwardLanes; ++i) addLane(i, false);
        for (int i = 1; i <= setup.oppositeLanes; ++i) addLane(i, true);
        track->blocks.push_back(&block);
        return block;
    }

    // Straight blocks of the given lengths laid end to end along +z.
    void AddStraightRow(const std::vector<float>& lengths, BlockSetup base = {}) {
        float z = 0.0f;
        for (float length : lengths) {
            base.from = Vector3(0.0f, 0.0f, z);
            base.to = Vector3(0.0f, 0.0f, z + length);
            AddBlock(base);
            z += length;
        }
    }

    void Build(float chunk) {
        track->distanceChunk = chunk;
        track->Build();
    }

private:
    std::unique_ptr<engine::Engine> ownEngine_;

public:
    engine::Engine& engine;
    engine::GameObject* root = nullptr;
    Track* track = nullptr;

private:
    Spline::BezierCurve& AddCurve(engine::GameObject& object, const char*, const Vector3& from,
                                  const Vector3& to, bool backwards, int smoothness) {
        Spline::BezierCurve& spline = object.AddComponent<Spline::BezierCurve>();
        spline.curve = backwards ? Polyline({to, from}, smoothness) : Polyline({from, to}, smoothness);
        return spline;
    }
};

}  // namespace road_test
