/*
 * Dresses both sides of one block of road with buildings, plants, rocks, street lamps and
 * signposts, and returns them as mesh pieces. Positions are found by walking or drawing a distance
 * along the block, taking the road frame there and stepping sideways from it. Candidates too close
 * to the road by road_ are dropped, and land features take their height from terrain_. Random
 * choices come from a generator seeded by block and side, so the order of draws shapes the result.
 * Buildings, plants, lamps and lamp heads are merged into one mesh per kind in world coordinates,
 * while signposts stay separate objects with their own position and rotation.
 */
#include "scenes/track/Scenery.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/render/MeshBuilder.h"
#include "scenes/track/Noise.h"

namespace kestova::scenes {

using engine::Color;
using engine::Matrix4x4;
using engine::MeshBuilder;
using engine::Vector3;

namespace {

// Repeatable draws for one block and side.
class Draws {
public:
    // The seed fixes the whole sequence, so one more or one fewer draw anywhere shifts the outcome
    // of everything drawn after it on that side.
    explicit Draws(std::uint32_t seed) : state_(seed) {}
    // The counter is stepped before hashing, so the seed itself is never hashed directly and
    // neighbouring counter values are spread apart by the multiplier. The unsigned product wraps,
    // which is well defined.
    float Next() { return noise::Unit(noise::Hash(++state_ * 0x9E3779B9U)); }
    float Range(float a, float b) { return a + (b - a) * Next(); }

private:
    std::uint32_t state_;
};

// Factors above 1 brighten and below 1 darken. Clamping keeps a bright colour in range, and alpha
// is forced to 1 whatever the input had.
Color Tint(const Color& c, float k) {
    return {std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f), std::clamp(c.b * k, 0.0f, 1.0f),
            1.0f};
}

// The frame at a distance along the block, between the two frames around it.
RoadFrame FrameAt(const std::vector<RoadFrame>& frames, float distance) {
    // Binary search, so the frames must be sorted by distance, and there must be at least one.
    // With frames at 0, 5 and 10, a distance of 7 finds 10 as the upper neighbour and 5 as the
    // lower.
    auto it = std::lower_bound(frames.begin(), frames.end(), distance,
                               [](const RoadFrame& f, float d) { return f.distance < d; });
    // Distances outside the frames are held at the nearest end, not extrapolated, and the returned
    // frame then keeps that end's own distance.
    if (it == frames.begin()) return frames.front();
    if (it == frames.end()) return frames.back();
    const RoadFrame& b = *it;
    const RoadFrame& a = *(it - 1);
    // For 7 between 5 and 10 this gives 0.4. Two frames at the same distance would divide by zero,
    // so they give 0 and the earlier one is used.
    const float t = b.distance > a.distance ? (distance - a.distance) / (b.distance - a.distance) : 0.0f;
    // Only position and distance are blended; forward and right stay those of the earlier frame,
    // so directions change in steps at the frames.
    RoadFrame f = a;
    f.position = a.position + (b.position - a.position) * t;
    f.distance = distance;
    return f;
}

// Drops the climb and renormalises, so things stand upright on a slope. A vector with almost no
// horizontal part has no heading and falls back to +z.
Vector3 Level(const Vector3& v) {
    const Vector3 flat(v.x, 0.0f, v.z);
    const float m = glm::length(flat);
    return m > 1e-6f ? flat / m : Vector3(0.0f, 0.0f, 1.0f);
}

// Local frame of something standing at `at`, its z along the road.
Matrix4x4 Place(const Vector3& at, const Vector3& forward, float yaw = 0.0f,
                const Vector3& scale = Vector3(1.0f)) {
    const Vector3 f = Level(forward);
    // A forward of (0, 0, 1) gives a right of (1, 0, 0), matching the default RoadFrame. Local +x
    // is therefore the right of the road, which the side-dependent offsets below rely on.
    const Vector3 r(f.z, 0.0f, -f.x);
    Matrix4x4 m(1.0f);
    m[0] = engine::Vector4(r, 0.0f);
    m[1] = engine::Vector4(0.0f, 1.0f, 0.0f, 0.0f);
    m[2] = engine::Vector4(f, 0.0f);
    m[3] = engine::Vector4(at, 1.0f);
    // Rotation and scale are multiplied on the right, so a vertex is scaled first, then turned
    // about the vertical, then moved to its place. The scale thus follows the object's own axes.
    m = glm::rotate(m, yaw, Vector3(0.0f, 1.0f, 0.0f));
    return glm::scale(m, scale);
}

// Unit-sized source meshes that Block stretches through Place, so one mesh serves plants of many
// sizes.
struct Shapes {
    std::shared_ptr<engine::Mesh> trunk = MeshBuilder::Cylinder(0.25f, 1.0f, 7);
    std::shared_ptr<engine::Mesh> cone = MeshBuilder::Cone(1.0f, 1.0f, 8);
    std::shared_ptr<engine::Mesh> crown = MeshBuilder::Sphere(1.0f, 8, 6);
    std::shared_ptr<engine::Mesh> rock = Rock();
    std::shared_ptr<engine::Mesh> box = MeshBuilder::Box(Vector3(1.0f));
    std::shared_ptr<engine::Mesh> stem = MeshBuilder::Cylinder(1.0f, 1.0f, 8);

    // A lumpy, flat-shaded boulder.
    static std::shared_ptr<engine::Mesh> Rock() {
        auto sphere = MeshBuilder::Sphere(1.0f, 7, 5);
        MeshBuilder b;
        const auto& v = sphere->vertices();
        const auto& idx = sphere->indices();
        // The factor depends only on the vertex position, so triangles that share a corner move it
        // by the same amount and the surface stays closed.
        auto bump = [](const Vector3& p) {
            return p * (0.75f + 0.4f * noise::Unit(noise::Hash(static_cast<int>(p.x * 97.0f + p.y * 13.0f),
                                                               static_cast<int>(p.z * 89.0f))));
        };
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3)
            b.AddTriangle(bump(v[idx[i]]), bump(v[idx[i + 1]]), bump(v[idx[i + 2]]));
        return b.Build("Rock");
    }
};

// Built on the first call and kept for the life of the program; initialisation of a local static
// runs once even if several threads arrive together.
const Shapes& Shape() {
    static const Shapes shapes;
    return shapes;
}

// The building code picks from this table with a literal 7, so the number of entries and that
// literal have to change together.
const Color kFacades[] = {{0.72f, 0.66f, 0.58f}, {0.58f, 0.60f, 0.64f}, {0.78f, 0.74f, 0.68f},
                          {0.60f, 0.48f, 0.40f}, {0.46f, 0.50f, 0.56f}, {0.82f, 0.80f, 0.76f},
                          {0.66f, 0.56f, 0.46f}};

}  // namespace

std::vector<MeshPiece> SceneryBuilder::Block(const std::vector<RoadFrame>& frames, const RoadProfile& profile,
                                             const Scenery& scenery, int blockIndex,
                                             const std::string& name) const {
    std::vector<MeshPiece> pieces;
    // A block needs two frames to have any length; fewer gives an empty result. This also
    // guarantees the non-empty list that FrameAt needs.
    if (frames.size() < 2) return pieces;
    const Shapes& shape = Shape();
    const float length = frames.back().distance;
    // Base line for the lateral offsets of land, lamps and signposts. With a half width of 3.5 and
    // a shoulder of 1.5 it is 5, so land begins at 8.5 behind a kerb, at 17 behind a cliff and at
    // 5.6 otherwise.
    const float edge = RoadGeometry::EdgeOffset(profile, scenery);
    MeshBuilder buildings, plants, lamps, glow;

    for (int side : {-1, 1}) {
        const SideScenery& here = side < 0 ? scenery.left : scenery.right;
        // Multiplying the frame's right by s leads away from the centre line on either side. In a
        // local frame from Place, an x of -s leads back towards the road.
        const float s = static_cast<float>(side);
        // Where the land begins on this side.
        const float land = edge + (here.edge == Edge::Kerb ? 3.5f : here.edge == Edge::Cliff ? 12.0f : 0.6f);
        // Each side gets its own seed, so changing the fill of one leaves the other alone. Block 3
        // uses 6 * 7741 + 3 = 46449 on the left and 7 * 7741 + 3 = 54190 on the right.
        Draws draw(static_cast<std::uint32_t>(blockIndex * 2 + (side > 0 ? 1 : 0)) * 7741U + 3U);

        if (here.fill == Fill::Buildings && here.density > 0.0f) {
            // Walks along the block one plot at a time. Width runs along the road and depth away
            // from it.
            for (float at = draw.Range(0.0f, 6.0f); at < length;) {
                const float width = draw.Range(12.0f, 26.0f);
                const float depth = draw.Range(12.0f, 26.0f);
                // Multiplying two draws favours low values, so tall buildings are rare. At density
                // 1 heights run from 8 to 46; at 0.4 and below the factor stops falling and they
                // run from 3.2 to 18.4.
                const float height =
                    (8.0f + 38.0f * draw.Next() * draw.Next()) * std::max(0.4f, here.density);
                // Sparse sides get wider gaps. The floor of 0.3 limits the gap to about 23 however
                // low the density.
                const float gap = draw.Range(1.0f, 7.0f) / std::max(0.3f, here.density);
                const RoadFrame f = FrameAt(frames, at + width * 0.5f);
                // Half the depth is added so that the near face stays 1.5 beyond the start of the
                // land whether the building is shallow or deep.
                const float lateral = land + 1.5f + depth * 0.5f;
                const Vector3 centre = f.position + f.right * (s * lateral);
                const Vector3 along = Level(f.forward), across = f.right;
                bool clear = true;
                // The four footprint corners are tested because on a bend, or near another stretch
                // of road, a corner can come closer than the centre. One failing corner rejects
                // the building.
                for (float a : {-0.5f, 0.5f})
                    for (float c : {-0.5f, 0.5f}) {
                        const Vector3 corner = centre + along * (a * width) + across * (c * depth);
                        clear = clear && road_.Clearance(corner.x, corner.z, 40.0f) > 1.0f;
                    }
                // A building may overhang the end of the block by up to 4. With a length of 100,
                // one starting at 85 passes with a width of 19 but not with 20.
                if (clear && at + width <= length + 4.0f) {
                    // The height is sampled at the centre only; sinking the base by 0.3 hides
                    // small dips beneath the walls.
                    const float ground = terrain_.Height(centre.x, centre.z) - 0.3f;
                    // The remainder keeps a draw of exactly 1 inside the table.
                    const Color facade = kFacades[static_cast<int>(draw.Next() * 7.0f) % 7];
                    buildings.SetTransform(Place(Vector3(centre.x, ground, centre.z), f.forward));
                    buildings.SetColor(facade);
                    buildings.AddBox(Vector3(0.0f, height * 0.5f, 0.0f), Vector3(depth, height, width));
                    // Rows of windows on the face towards the road, and a plant room on the roof.
                    buildings.SetColor(Tint(Color(0.22f, 0.28f, 0.36f), draw.Range(0.8f, 1.3f)));
                    // Each row is one continuous strip, set so that 0.07 of it stands proud of the
                    // wall and the surfaces don't coincide. A height of 12 gets rows at 3, 6.3 and
                    // 9.6; below about 4.6 there are none.
                    for (float y = 3.0f; y + 1.6f < height; y += 3.3f)
                        buildings.AddBox(Vector3(-s * (depth * 0.5f + 0.03f), y + 0.7f, 0.0f),
                                         Vector3(0.08f, 1.3f, width - 2.0f));
                    // The roof box is 2 high and centred 1 above the roof, so it rests on it. Its
                    // largest size and offset still fit the smallest 12 by 12 footprint.
                    buildings.SetColor(Tint(facade, 0.8f));
                    buildings.AddBox(Vector3(draw.Range(-2.0f, 2.0f), height + 1.0f, draw.Range(-3.0f, 3.0f)),
                                     Vector3(draw.Range(3.0f, 6.0f), 2.0f, draw.Range(3.0f, 6.0f)));
                    buildings.SetTransform(Matrix4x4(1.0f));
                }
                // Advances for rejected plots too, leaving a hole in the row and ensuring that the
                // loop ends.
                at += width + gap;
            }
        }

        const bool trees = here.fill == Fill::Trees || here.fill == Fill::Pines;
        const bool rocks = here.fill == Fill::Rocks;
        const bool desert = here.fill == Fill::Desert;
        if ((trees || rocks || desert) && here.density > 0.0f) {
            const float spacing = here.fill == Fill::Pines ? 6.0f : trees ? 9.0f : rocks ? 10.0f : 14.0f;
            // Rounds to the nearest whole number of attempts: a length of 100 with Trees at
            // density 0.8 gives 100 / 9 * 0.8 + 0.5 = 9.39, so 9. Rejected positions are not
            // retried, so fewer may be planted.
            const int count = engine::Mathf::FloorToInt(length / spacing * here.density + 0.5f);
            for (int i = 0; i < count; ++i) {
                const float at = draw.Range(0.0f, length);
                // The product of two draws crowds plants towards the road and thins them out up to
                // 77.5 beyond the start of the land.
                const float out = land + 2.5f + 75.0f * draw.Next() * draw.Next();
                const RoadFrame f = FrameAt(frames, at);
                const Vector3 p = f.position + f.right * (s * out);
                const float size = draw.Range(0.7f, 1.4f);
                const float yaw = draw.Range(0.0f, 6.2832f);
                // Larger plants need more room: 1.75 at size 0.7 and 3.5 at size 1.4.
                if (road_.Clearance(p.x, p.z, 40.0f) < 2.5f * size) continue;
                const float ground = terrain_.Height(p.x, p.z);
                const Vector3 base(p.x, ground, p.z);
                // The last draw happens only for rocks in the Mountain theme, since the conditions
                // before it short-circuit; other fills don't use up a value here.
                const bool pine =
                    here.fill == Fill::Pines || (rocks && theme_ == Theme::Mountain && draw.Next() < 0.35f);
                if (pine) {
                    // The trunk is always 2 high, and only the cones grow with size. At size 1 the
                    // lower cone is 4.2 high and lifted 2.1 above the trunk top; the narrower
                    // upper one overlaps it.
                    const float h = 7.0f * size;
                    plants.AddMesh(
                        *shape.trunk,
                        Place(base + Vector3(0, 1.0f, 0), f.forward, yaw, Vector3(1.2f, 2.0f, 1.2f)),
                        style_.trunk);
                    const Color green = Tint(style_.foliage, draw.Range(0.8f, 1.2f));
                    plants.AddMesh(*shape.cone,
                                   Place(base + Vector3(0, 2.0f + h * 0.3f, 0), f.forward, yaw,
                                         Vector3(2.2f * size, h * 0.6f, 2.2f * size)),
                                   green);
                    plants.AddMesh(*shape.cone,
                                   Place(base + Vector3(0, 2.0f + h * 0.62f, 0), f.forward, yaw,
                                         Vector3(1.5f * size, h * 0.5f, 1.5f * size)),
                                   Tint(green, 1.08f));
                } else if (trees) {
                    plants.AddMesh(*shape.trunk,
                                   Place(base + Vector3(0, 1.6f * size, 0), f.forward, yaw,
                                         Vector3(1.3f, 3.2f * size, 1.3f)),
                                   style_.trunk);
                    // At size 1 the crown reaches from 2.0 to 6.4, swallowing the top of the 3.2
                    // high trunk so that no gap shows.
                    plants.AddMesh(*shape.crown,
                                   Place(base + Vector3(0, 4.2f * size, 0), f.forward, yaw,
                                         Vector3(2.6f * size, 2.2f * size, 2.6f * size)),
                                   Tint(style_.foliage, draw.Range(0.8f, 1.25f)));
                } else if (desert && draw.Next() < 0.45f) {
                    // A saguaro with one or two arms.
                    const Color green = Tint(style_.foliage, draw.Range(0.85f, 1.15f));
                    const float h = 3.5f * size;
                    plants.AddMesh(
                        *shape.stem,
                        Place(base + Vector3(0, h * 0.5f, 0), f.forward, yaw, Vector3(0.35f, h, 0.35f)),
                        green);
                    for (float arm : {-1.0f, 1.0f}) {
                        // The arm on the negative side is always built and makes no draw; the
                        // other is left out when its draw falls below 0.4.
                        if (arm > 0.0f && draw.Next() < 0.4f) continue;
                        const Matrix4x4 m = Place(base, f.forward, yaw);
                        // Read from right to left: the stem is laid on its side, then scaled, then
                        // moved out from the trunk. Because scaling follows the turn, the x factor
                        // of 0.55 sets its length and the other two its thickness.
                        plants.AddMesh(*shape.stem,
                                       m *
                                           glm::scale(glm::translate(Matrix4x4(1.0f),
                                                                     Vector3(arm * 0.6f, h * 0.45f, 0.0f)),
                                                      Vector3(0.55f, 0.22f, 0.22f)) *
                                           glm::rotate(Matrix4x4(1.0f), 1.5708f, Vector3(0, 0, 1)),
                                       green);
                        // The upright part needs no turn, so here the y factor sets the length,
                        // which grows with the height of the plant.
                        plants.AddMesh(*shape.stem,
                                       m * glm::scale(glm::translate(Matrix4x4(1.0f),
                                                                     Vector3(arm * 0.9f, h * 0.62f, 0.0f)),
                                                      Vector3(0.22f, h * 0.4f, 0.22f)),
                                       green);
                    }
                } else {
                    // Reached by rocks that did not become pines and by desert draws that did not
                    // become a saguaro. The boulder is lifted by only 0.2 of its scale, so its
                    // lower part is buried.
                    const float k = (desert ? 1.3f : 2.0f) * size;
                    plants.AddMesh(*shape.rock,
                                   Place(base + Vector3(0, 0.2f * k, 0), f.forward, yaw,
                                         Vector3(k * draw.Range(1.0f, 1.8f), k * draw.Range(0.5f, 1.0f), k)),
                                   Tint(style_.rock, draw.Range(0.8f, 1.2f)));
                }
            }
        }
    }

    // Street lamps on the right verge (and, staggered, on the left where buildings line both
    // sides), their heads reaching over the road.
    if (scenery.lampSpacing > 0.0f) {
        for (int side : {1, -1}) {
            const SideScenery& here = side < 0 ? scenery.left : scenery.right;
            // The right side always qualifies. The left is lit only if both edges are kerbs or its
            // own edge is a wall.
            if (side < 0 && !(scenery.left.edge == Edge::Kerb && scenery.right.edge == Edge::Kerb) &&
                scenery.left.edge != Edge::Wall)
                continue;
            const float s = static_cast<float>(side);
            const float lateral = edge + (here.edge == Edge::Kerb ? 1.0f : 0.9f);
            const float raise = here.edge == Edge::Kerb ? 0.18f : 0.0f;
            // With a spacing of 30, lamps stand at 15, 45, 75 on the right and 30, 60, 90 on the
            // left. The count restarts in every block, and the positive spacing checked above is
            // what lets this loop end.
            for (float at = scenery.lampSpacing * (side > 0 ? 0.5f : 1.0f); at < length;
                 at += scenery.lampSpacing) {
                const RoadFrame f = FrameAt(frames, at);
                // Lamps take their height from the road frame, not from the terrain, plus 0.18 on
                // a kerbed side.
                const Vector3 foot = f.position + f.right * (s * lateral) + Vector3(0, raise, 0);
                if (road_.Clearance(foot.x, foot.z, 30.0f) < 0.2f) continue;
                const Matrix4x4 m = Place(foot, f.forward);
                lamps.SetTransform(m);
                lamps.SetColor(style_.rail);
                lamps.AddBox(Vector3(0, 4.0f, 0), Vector3(0.2f, 8.0f, 0.2f));
                lamps.AddBox(Vector3(-s * 0.9f, 7.9f, 0), Vector3(1.9f, 0.12f, 0.12f));
                lamps.SetTransform(Matrix4x4(1.0f));
                // The head shares the post's transform so that it stays just under the end of the
                // arm, but goes to another builder because a piece has a single role and the head
                // is unlit.
                glow.SetTransform(m);
                glow.SetColor(Color(1.0f, 0.93f, 0.75f));
                glow.AddBox(Vector3(-s * 1.7f, 7.75f, 0), Vector3(0.5f, 0.16f, 0.9f));
                glow.SetTransform(Matrix4x4(1.0f));
            }
        }
    }

    // Empty builders produce no piece. The vertices are already in world coordinates, so these
    // pieces keep the default position at the origin.
    if (!buildings.empty())
        pieces.push_back({name + " buildings", buildings.Build(name + " buildings"), PieceRole::Obstacle});
    if (!plants.empty())
        pieces.push_back({name + " plants", plants.Build(name + " plants"), PieceRole::Visual});
    if (!lamps.empty())
        pieces.push_back({name + " lamps", lamps.Build(name + " lamps"), PieceRole::Obstacle});
    if (!glow.empty())
        pieces.push_back({name + " lamp heads", glow.Build(name + " lamp heads"), PieceRole::Glow});

    // Signposts, alternating verges, each its own object.
    for (int i = 0; i < scenery.signposts; ++i) {
        // Parity of block and index together picks the side: block 3 starts on the left, then
        // right, while block 4 starts on the right.
        const int side = ((blockIndex + i) & 1) ? -1 : 1;
        const SideScenery& here = side < 0 ? scenery.left : scenery.right;
        // Centres each signpost in an equal share of the block: two on a length of 100 stand at 25
        // and 75. The division is only reached when there is at least one.
        const float at = length * (static_cast<float>(i) + 0.5f) / static_cast<float>(scenery.signposts);
        const RoadFrame f = FrameAt(frames, at);
        const float lateral = edge + (here.edge == Edge::Kerb ? 0.8f : here.edge == Edge::None ? 0.6f : 1.6f);
        const Vector3 foot = f.position + f.right * (static_cast<float>(side) * lateral) +
                             Vector3(0, here.edge == Edge::Kerb ? 0.18f : -0.04f, 0);
        // A skipped signpost keeps its index, so the numbers in the names may have gaps.
        if (road_.Clearance(foot.x, foot.z, 30.0f) < 0.2f) continue;
        // No transform is set, so the mesh stays in the object's own frame; position and rotation
        // below place it, and applying both would move it twice.
        MeshBuilder sign;
        // The board faces the traffic that drives on its side of the road.
        const float facing = side > 0 ? -1.0f : 1.0f;
        sign.SetColor(style_.rail);
        sign.AddBox(Vector3(0, 1.3f, 0), Vector3(0.1f, 2.6f, 0.1f));
        sign.SetColor(Color(0.95f, 0.95f, 0.95f));
        // The white panel is larger than the coloured board and sits behind it as seen by that
        // traffic, so it shows as a border. On the right it lies at z = 0.06, beyond the board for
        // cars driving along +z.
        sign.AddBox(Vector3(0, 2.35f, -facing * 0.06f), Vector3(1.5f, 1.0f, 0.04f));
        sign.SetColor(style_.signBoard);
        sign.AddBox(Vector3(0, 2.35f, facing * 0.0f), Vector3(1.36f, 0.86f, 0.06f));
        // Levelled so that the post and its collider stay upright where the road climbs.
        const Vector3 forward = Level(f.forward);
        MeshPiece piece{fmt::format("{} signpost {}", name, i), sign.Build("Signpost"), PieceRole::Signpost};
        piece.position = foot;
        piece.rotation = engine::Quat::LookRotation(forward);
        // Cars can only hit the post; the board stands above them.
        piece.boxCenter = Vector3(0, 1.3f, 0);
        // A size other than zero selects the box over the mesh as collider. It matches the post's
        // height of 2.6 but is twice as thick.
        piece.boxSize = Vector3(0.2f, 2.6f, 0.2f);
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

}  // namespace kestova::scenes
