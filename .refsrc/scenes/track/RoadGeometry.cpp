/*
 * Turns a block's centre line into coloured meshes by sweeping cross-sections along it. Callers
 * take a RoadProfile from the block's lanes and a row of frames (position, heading, right,
 * distance) from Frames or Straight, then pass them to Block or Apron; StartFinish needs a single
 * frame. Surfaces, Markings and EdgeOf write into a separate builder for each kind of surface,
 * because each becomes a piece with its own role. Dashes, colour patches and cliff shapes depend
 * on the distance along the whole track, so they carry on across a joint when trackDistance does.
 */
#include "scenes/track/RoadGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/MeshBuilder.h"
#include "road/Block.h"
#include "scenes/track/Noise.h"

namespace kestova::scenes {

namespace K = Orrindale::Kestova;
using engine::Color;
using engine::MeshBuilder;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kDashLength = 3.0f;
// From the start of one dash to the start of the next: 3 m painted, 6 m bare.
constexpr float kDashPeriod = 9.0f;
constexpr float kLineWidth = 0.15f;
constexpr float kLineLift = 0.015f;      // markings float just above the asphalt
constexpr float kShoulderDrop = 0.04f;   // the shoulder's outer edge sits a little lower
constexpr float kSkirtDepth = 1.5f;      // edges reach down this far, so no gap shows above the land
constexpr float kRampWidth = 2.5f;       // a verge sloping down to open land, across
constexpr float kRampBelowLand = 0.15f;  // where it ends, under the land's level beside the road

// Drops the slope and keeps the heading at unit length. A vertical or zero vector has no heading
// and gives +z, which avoids a division by zero.
Vector3 Level(const Vector3& v) {
    const Vector3 flat(v.x, 0.0f, v.z);
    const float m = glm::length(flat);
    return m > 1e-6f ? flat / m : Vector3(0.0f, 0.0f, 1.0f);
}

// Level and of unit length whatever the slope: heading +z gives +x, heading +x gives -z.
Vector3 RightOf(const Vector3& forward) {
    const Vector3 f = Level(forward);
    return {f.z, 0.0f, -f.x};
}

// Factors above 1 brighten until a channel reaches 1; alpha stays as it is.
Color Shade(const Color& c, float k) {
    return {std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f), std::clamp(c.b * k, 0.0f, 1.0f),
            c.a};
}

// Height is added straight up and not at right angles to the slope, so upright faces stay upright
// on hills.
Vector3 At(const RoadFrame& f, float lateral, float y) {
    return f.position + f.right * lateral + Vector3(0.0f, y, 0.0f);
}

// One point of a cross-section: lateral offset (positive to the right) and height over the road.
struct SectionPoint {
    float lateral;
    float y;
};

// Bands between consecutive section points along every frame. Each band faces to the left of
// travel from one point to the next, so an outline walked with the solid on its right faces out.
// `shade` varies the colour along the road (a row per frame).
template <class ShadeFn>
void Section(MeshBuilder& b, const std::vector<RoadFrame>& frames, const std::vector<SectionPoint>& points,
             const std::vector<Color>& colours, ShadeFn shade) {
    // Each band has its own vertices, shared with no other band, so the edges between bands stay
    // sharp and each can have its colour. When there are fewer colours than bands the last one
    // repeats; at least one is needed.
    for (std::size_t p = 0; p + 1 < points.size(); ++p) {
        const SectionPoint a = points[p], c = points[p + 1];
        const Color colour = colours[std::min(p, colours.size() - 1)];
        std::uint32_t first = 0;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const RoadFrame& f = frames[i];
            const Vector3 pa = At(f, a.lateral, a.y), pc = At(f, c.lateral, c.y);
            // Heading +z with the points going to the right gives a normal straight up; points
            // going up give one to the left. A band without width has no normal of its own and
            // takes the upward one.
            Vector3 n = glm::cross(f.forward, pc - pa);
            const float m = glm::length(n);
            n = m > 1e-6f ? n / m : Vector3(0.0f, 1.0f, 0.0f);
            b.SetColor(Shade(colour, shade(f)));
            // One unit of v is 4 m along the road, while u is the offset in metres.
            const float v = f.distance * 0.25f;
            const std::uint32_t ia = b.AddVertex(pa, n, Vector2(a.lateral, v));
            b.AddVertex(pc, n, Vector2(c.lateral, v));
            if (i == 0) first = ia;
            if (i > 0) {
                // Every frame adds two vertices, so the frame before lies at ia - 2 and ia - 1.
                // The corners are ordered so that the triangles face the same way as n.
                const std::uint32_t a0 = ia - 2, c0 = ia - 1, a1 = ia, c1 = ia + 1;
                b.AddTriangleIndices(a0, a1, c1);
                b.AddTriangleIndices(a0, c1, c0);
            }
        }
        (void)first;
    }
}

void Section(MeshBuilder& b, const std::vector<RoadFrame>& frames, const std::vector<SectionPoint>& points,
             const std::vector<Color>& colours) {
    Section(b, frames, points, colours, [](const RoadFrame&) { return 1.0f; });
}

// A side's outline given outwards from the road on the right; mirrored (and walked the other way,
// so it still faces out) for the left side.
std::vector<SectionPoint> Side(int side, std::vector<SectionPoint> points) {
    // For example (4, 0), (5, -0.04) on the right becomes (-5, -0.04), (-4, 0) on the left: still
    // walked from left to right, so still facing up.
    if (side > 0) return points;
    std::reverse(points.begin(), points.end());
    for (SectionPoint& p : points) p.lateral = -p.lateral;
    return points;
}

template <class T>
std::vector<T> SideColours(int side, std::vector<T> colours) {
    // Reversing the points reverses the bands, so a list with one colour per band has to be turned
    // round with them.
    if (side < 0) std::reverse(colours.begin(), colours.end());
    return colours;
}

// A painted line; dashed lines are painted where the track distance falls in a dash.
void Stripe(MeshBuilder& b, const std::vector<RoadFrame>& frames, float lateral, float width,
            const Color& colour, bool dashed, float trackDistance) {
    b.SetColor(colour);
    const Vector3 up(0.0f, 1.0f, 0.0f);
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
        const RoadFrame& f0 = frames[i];
        const RoadFrame& f1 = frames[i + 1];
        if (dashed) {
            // A piece between two frames is painted whole or not at all, by its middle: at 10 m
            // the remainder is 1 and it is painted, at 13 m it is 4 and it is skipped. Dash ends
            // therefore fall on frames, and the frames must lie closer together than a dash is
            // long.
            const float mid = trackDistance + 0.5f * (f0.distance + f1.distance);
            if (std::fmod(mid, kDashPeriod) >= kDashLength) continue;
        }
        // Four vertices for each piece, shared with no neighbour, since the next piece may be left
        // out. Left comes before right on both sides of the road, so lines need no mirroring to
        // face up.
        const std::uint32_t a0 = b.AddVertex(At(f0, lateral - width * 0.5f, kLineLift), up);
        const std::uint32_t c0 = b.AddVertex(At(f0, lateral + width * 0.5f, kLineLift), up);
        const std::uint32_t a1 = b.AddVertex(At(f1, lateral - width * 0.5f, kLineLift), up);
        const std::uint32_t c1 = b.AddVertex(At(f1, lateral + width * 0.5f, kLineLift), up);
        b.AddTriangleIndices(a0, a1, c1);
        b.AddTriangleIndices(a0, c1, c0);
    }
}

// A box standing on a frame, turned with the road (level, so posts stay upright).
void FrameBox(MeshBuilder& b, const RoadFrame& f, float lateral, float y, const Vector3& size,
              const Color& colour) {
    const Vector3 forward = Level(f.forward);
    const Vector3 right = RightOf(f.forward);
    // The columns are right, up, forward and position, so size reads as across, height and along
    // the road. The box is centred on y: a post 0.8 high stands on the road when y is 0.4.
    engine::Matrix4x4 m(1.0f);
    m[0] = engine::Vector4(right, 0.0f);
    m[1] = engine::Vector4(0.0f, 1.0f, 0.0f, 0.0f);
    m[2] = engine::Vector4(forward, 0.0f);
    m[3] = engine::Vector4(At(f, lateral, y), 1.0f);
    b.SetTransform(m);
    b.SetColor(colour);
    b.AddBox(Vector3(0.0f), size);
    // Back to identity, because the same builder also takes section points that are already in
    // world space.
    b.SetTransform(engine::Matrix4x4(1.0f));
}

std::shared_ptr<engine::Mesh> Finish(MeshBuilder& b, const std::string& name) {
    if (b.empty()) return nullptr;
    return b.Build(name);
}

// An empty builder gives no mesh and so no piece; a block with open land on both sides has no
// "edges" piece at all.
void Add(std::vector<MeshPiece>& pieces, MeshBuilder& b, const std::string& name, PieceRole role) {
    if (auto mesh = Finish(b, name)) pieces.push_back({name, std::move(mesh), role});
}

// The noise lies in [-1, 1], so the factor runs from 0.84 to 1.02, changing over about 9 m.
float Patch(float trackDistance, const RoadFrame& f) {
    return 0.93f + 0.09f * noise::Value((trackDistance + f.distance) / 9.0f, 0.5f, 17U);
}

// The asphalt, the shoulders and (with a wide median) the ground between the carriageways.
void Surfaces(const std::vector<RoadFrame>& frames, const RoadProfile& profile, const Scenery& scenery,
              const ThemeStyle& style, float trackDistance, MeshBuilder& asphalt, MeshBuilder& loose,
              MeshBuilder& skirt) {
    const float hw = profile.halfWidth;
    const float edge = hw + scenery.shoulder;
    auto patch = [trackDistance](const RoadFrame& f) { return Patch(trackDistance, f); };
    // From 2 m on, the median is a strip of its own that dips by 0.06 between two carriageways;
    // below that the asphalt runs across. Markings uses the same limit and has to change with this
    // one. At exactly 2 m the inner points are at -0.6 and 0.6, still in order.
    if (profile.median >= 2.0f) {
        const float m = profile.median * 0.5f;
        Section(asphalt, frames, {{-hw, 0.0f}, {-m, 0.0f}}, {style.asphalt}, patch);
        Section(asphalt, frames, {{m, 0.0f}, {hw, 0.0f}}, {style.asphalt}, patch);
        Section(loose, frames, {{-m, 0.0f}, {-m + 0.4f, -0.06f}, {m - 0.4f, -0.06f}, {m, 0.0f}},
                {style.shoulder});
    } else {
        Section(asphalt, frames, {{-hw, 0.0f}, {hw, 0.0f}}, {style.asphalt}, patch);
    }
    // Without a shoulder the band would have no width, so it is left out.
    if (scenery.shoulder > 0.0f) {
        for (int side : {-1, 1})
            Section(loose, frames, Side(side, {{hw, 0.0f}, {edge, -kShoulderDrop}}), {style.shoulder});
    }
    // Down to the land from the outer edge, so dips in the terrain never show a paper-thin road.
    // Where the land lies open beside the road (or behind a rail) the verge first slopes gently
    // down to it, so that a car that went off can climb back on.
    for (int side : {-1, 1}) {
        const Edge kind = (side < 0 ? scenery.left : scenery.right).edge;
        if (kind == Edge::None || kind == Edge::Guardrail) {
            // The foot ends below the land's level, so the slope runs into the ground instead of
            // stopping above it: a sink of 0.25 puts it at -0.4. From there a steeper band goes on
            // down to the skirt's depth.
            const float foot = -(style.sinkBesideRoad + kRampBelowLand);
            Section(skirt, frames,
                    Side(side, {{edge, -kShoulderDrop},
                                {edge + kRampWidth, foot},
                                {edge + kRampWidth + 0.6f, -kSkirtDepth}}),
                    {style.groundNear});
        } else {
            // Behind a kerb, wall or cliff no car needs to climb back here, so the edge drops
            // steeply at once.
            Section(skirt, frames, Side(side, {{edge, -kShoulderDrop}, {edge + 0.6f, -kSkirtDepth}}),
                    {style.groundNear});
        }
    }
}

void Markings(const std::vector<RoadFrame>& frames, const RoadProfile& profile, const ThemeStyle& style,
              float trackDistance, MeshBuilder& b) {
    const float hw = profile.halfWidth;
    const float m = profile.median * 0.5f;
    for (int side : {-1, 1}) {
        const float s = static_cast<float>(side);
        Stripe(b, frames, s * (hw - 0.3f), kLineWidth, style.marking, false, trackDistance);
        // Dashes lie on the borders between lanes, so one lane per side has none. With half a
        // median of 1 m and lanes of 3.5 m the first border is at 4.5 m.
        for (int lane = 1; lane < profile.lanesPerSide; ++lane)
            Stripe(b, frames, s * (m + profile.laneWidth * static_cast<float>(lane)), 0.12f, style.marking,
                   true, trackDistance);
        if (profile.median >= 2.0f)
            Stripe(b, frames, s * (m + 0.3f), kLineWidth, style.marking, false, trackDistance);
    }
    if (profile.median < 2.0f) {
        // Two solid lines between the directions.
        const float gap = std::max(0.12f, m - 0.12f);
        // Each line is at least 0.12 from the middle and 0.12 wide, which leaves 0.12 bare between
        // them even without a median. A median of 1.8 m puts them at 0.78 on either side.
        Stripe(b, frames, -gap, 0.12f, style.centreMarking, false, trackDistance);
        Stripe(b, frames, gap, 0.12f, style.centreMarking, false, trackDistance);
    }
}

// What closes one side of the road off.
void EdgeOf(int side, const SideScenery& scenery, const std::vector<RoadFrame>& frames, float edge,
            const ThemeStyle& style, float trackDistance, MeshBuilder& obstacle, MeshBuilder& loose,
            MeshBuilder& visual) {
    const float s = static_cast<float>(side);
    switch (scenery.edge) {
        case Edge::None:
            break;
        case Edge::Kerb: {
            // The upright face and the kerb's top are an obstacle, the sidewalk behind is ground
            // to drive on; both meet at edge + 0.25 and a height of 0.18, and must be moved
            // together.
            Section(obstacle, frames,
                    Side(side, {{edge, -kShoulderDrop}, {edge, 0.18f}, {edge + 0.25f, 0.18f}}),
                    SideColours(side, std::vector<Color>{style.kerb, style.kerb}));
            Section(loose, frames,
                    Side(side, {{edge + 0.25f, 0.18f}, {edge + 3.5f, 0.18f}, {edge + 3.5f, -0.6f}}),
                    SideColours(side, std::vector<Color>{style.sidewalk, style.sidewalk}));
            break;
        }
        case Edge::Guardrail: {
            const float rail = edge + 0.35f;
            // The last point repeats the first, which closes the rail underneath: a beam 0.06
            // thick between 0.45 and 0.8.
            Section(obstacle, frames,
                    Side(side, {{rail, 0.45f},
                                {rail, 0.8f},
                                {rail + 0.06f, 0.8f},
                                {rail + 0.06f, 0.45f},
                                {rail, 0.45f}}),
                    {style.rail});
            // Posts stand only on frames: the first frame gets one, then the next frame at least 4
            // m on, so frames 2.5 m apart give a post every 5 m. The small tolerance keeps
            // rounding from skipping a frame that lies just at the distance.
            float next = 0.0f;
            for (const RoadFrame& f : frames) {
                if (f.distance + 1e-3f < next) continue;
                next = f.distance + 4.0f;
                // The post's near face is at rail + 0.08, just behind the beam. FrameBox does not
                // mirror, so the offset takes the side's sign.
                FrameBox(obstacle, f, s * (rail + 0.14f), 0.4f, Vector3(0.12f, 0.8f, 0.12f),
                         Shade(style.rail, 0.7f));
            }
            break;
        }
        case Edge::Wall: {
            // Three bands with a colour each: the face towards the road, a top rising slightly
            // outwards, and the back, which goes down to the skirt's depth.
            Section(obstacle, frames,
                    Side(side, {{edge + 0.1f, -kShoulderDrop},
                                {edge + 0.1f, 1.0f},
                                {edge + 0.5f, 1.05f},
                                {edge + 0.5f, -kSkirtDepth}}),
                    SideColours(side, std::vector<Color>{style.wall, Shade(style.wall, 1.08f),
                                                         Shade(style.wall, 0.85f)}));
            break;
        }
        case Edge::Cliff: {
            // A rock cutting: its height wanders along the road.
            (void)visual;
            // Gives 7919 on the left and three times that on the right, so the two sides of a
            // cutting are not mirror images.
            const std::uint32_t seed = static_cast<std::uint32_t>(side + 2) * 7919U;
            auto height = [&](const RoadFrame& f) {
                // About 1.5 to 8.5 m, around a middle of 5.
                return 5.0f + 3.5f * noise::Fractal(trackDistance + f.distance, 0.0f, 40.0f, seed);
            };
            // Built from unit-height bands scaled per frame: the outline's y is in units of the
            // local cliff height above the first metre.
            MeshBuilder& b = obstacle;
            const std::vector<SectionPoint> outline = Side(side, {{edge + 0.2f, -kShoulderDrop},
                                                                  {edge + 0.9f, 1.0f},
                                                                  {edge + 2.2f, 2.0f},
                                                                  {edge + 3.0f, 3.0f},
                                                                  {edge + 10.0f, 3.6f},
                                                                  {edge + 14.0f, 0.0f}});
            // The same sweep as in Section, written out because height and offset change from
            // frame to frame.
            for (std::size_t p = 0; p + 1 < outline.size(); ++p) {
                for (std::size_t i = 0; i < frames.size(); ++i) {
                    const RoadFrame& f = frames[i];
                    // An outline height of 3 is the full local height: at 6 m, h is 2 and the
                    // points rise to 2, 4, 6 and 7.2 m. Heights of zero and below are plain
                    // metres, so the foot keeps meeting the shoulder.
                    const float h = height(f) / 3.0f;
                    auto point = [&](const SectionPoint& q) {
                        const float y = q.y <= 0.0f ? q.y : q.y * h;
                        // Moves a point by up to half a metre sideways. The noise depends on the
                        // point's own height and not on the band, so two bands sharing a point
                        // move it alike and no crack opens; the foot and the far end stay put.
                        const float wobble =
                            0.5f * noise::Value((trackDistance + f.distance) / 3.0f, q.y, seed);
                        return At(f, q.lateral + s * wobble * (q.y > 0.5f ? 1.0f : 0.0f), y);
                    };
                    const Vector3 pa = point(outline[p]), pc = point(outline[p + 1]);
                    Vector3 n = glm::cross(f.forward, pc - pa);
                    const float m = glm::length(n);
                    n = m > 1e-6f ? n / m : Vector3(0.0f, 1.0f, 0.0f);
                    const float tone = 0.85f + 0.25f * noise::Value((trackDistance + f.distance) / 5.0f,
                                                                    static_cast<float>(p), seed + 3U);
                    b.SetColor(Shade(p >= 3 ? style.groundHigh : style.rock, tone));
                    const std::uint32_t ia = b.AddVertex(pa, n);
                    b.AddVertex(pc, n);
                    if (i > 0) {
                        b.AddTriangleIndices(ia - 2, ia, ia + 1);
                        b.AddTriangleIndices(ia - 2, ia + 1, ia - 1);
                    }
                }
            }
            break;
        }
    }
}

}  // namespace

RoadProfile RoadProfile::Of(const K::Block& block) {
    RoadProfile profile;
    const auto& centre = block.Line();
    // Without a centre line there is nothing to measure from, and the profile keeps its default
    // values.
    if (centre.Count() == 0) return profile;
    const Vector3 start = centre[0].start;
    const Vector3 right = RightOf(centre[0].direction);
    float inner = 1e9f, outer = 0.0f;
    int count[2] = {0, 0};
    std::vector<float> offsets;
    for (bool opposite : {false, true}) {
        const std::vector<int>& side = opposite ? block.left : block.right;
        // Counts every lane listed, including those skipped below for having no line.
        count[opposite ? 1 : 0] = static_cast<int>(side.size());
        for (int index : side) {
            const K::Lane* lane = block.lanes[static_cast<std::size_t>(index)].get();
            // Lanes of the left list are measured at their end point, the others at their start,
            // as that is where each lies beside the start of the centre line.
            if (lane == nullptr || lane->Count() == 0) continue;
            // Where the lane lies beside the centre line's start.
            const Vector3 at = opposite ? lane->GetEndPoint() : lane->Line()[0].start;
            // Only the part across the road counts, and without its sign, so both sides go into
            // one range from inner to outer.
            const float offset = std::abs(glm::dot(at - start, right));
            offsets.push_back(offset);
            inner = std::min(inner, offset);
            outer = std::max(outer, offset);
        }
    }
    profile.lanesPerSide = std::max({1, count[0], count[1]});
    if (offsets.empty()) return profile;
    // Lane centres at 2.75 and 6.25 with two lanes give a width of 3.5, a median of 2 * (2.75 -
    // 1.75) = 2 and a half width of 8. A single lane has no spacing to measure and keeps the
    // default width.
    if (profile.lanesPerSide > 1)
        profile.laneWidth = (outer - inner) / static_cast<float>(profile.lanesPerSide - 1);
    // Lanes that reach over the middle would give a negative median, so it stops at zero.
    profile.median = std::max(0.0f, 2.0f * (inner - 0.5f * profile.laneWidth));
    profile.halfWidth = outer + 0.5f * profile.laneWidth;
    return profile;
}

std::vector<RoadFrame> RoadGeometry::Frames(const K::Block& block, float maxStep) {
    std::vector<RoadFrame> frames;
    const auto& line = block.Line();
    float distance = 0.0f;
    for (int i = 0; i < line.Count(); ++i) {
        const auto& s = line[i];
        const Vector3 along = s.length > 0.0f ? s.direction / glm::length(s.direction) : Vector3(0, 0, 1);
        // At a joint the heading is the mean of the two segments, so the edges bend smoothly.
        Vector3 joint = along;
        if (i > 0 && line[i - 1].length > 0.0f)
            joint = glm::normalize(along + glm::normalize(line[i - 1].direction));
        // The steps are equal and no longer than maxStep: 25 m with a limit of 10 gives three, at
        // 0, 8.33 and 16.67. A segment's end is not added, since the next one starts there; a
        // segment without length still adds one frame.
        const int steps = std::max(1, engine::Mathf::CeilToInt(s.length / maxStep));
        for (int k = 0; k < steps; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(steps);
            const Vector3 forward = k == 0 ? joint : along;
            frames.push_back({s.start + s.direction * t, forward, RightOf(forward), distance + s.length * t});
        }
        distance += s.length;
    }
    // The end of the last segment has no follower to supply it, so it is added here and the
    // distance comes to the full length.
    if (line.Count() > 0) {
        const auto& last = line[line.Count() - 1];
        const Vector3 along = last.length > 0.0f ? glm::normalize(last.direction) : Vector3(0, 0, 1);
        frames.push_back({last.start + last.direction, along, RightOf(along), distance});
    }
    return frames;
}

std::vector<RoadFrame> RoadGeometry::Straight(const Vector3& from, const Vector3& forward, float length,
                                              float maxStep) {
    std::vector<RoadFrame> frames;
    const Vector3 f = glm::normalize(forward);
    const int steps = std::max(1, engine::Mathf::CeilToInt(length / maxStep));
    // Includes both ends, so there are at least two frames, the fewest Block and Apron accept. The
    // heading keeps its slope, and must not be zero.
    for (int k = 0; k <= steps; ++k) {
        const float d = length * static_cast<float>(k) / static_cast<float>(steps);
        frames.push_back({from + f * d, f, RightOf(f), d});
    }
    return frames;
}

std::vector<MeshPiece> RoadGeometry::Block(const std::vector<RoadFrame>& frames, const RoadProfile& profile,
                                           const Scenery& scenery, const ThemeStyle& style,
                                           float trackDistance, const std::string& name) {
    std::vector<MeshPiece> pieces;
    // A surface needs two frames to stretch between; with fewer the result is empty, not an error.
    if (frames.size() < 2) return pieces;
    MeshBuilder asphalt, markings, loose, obstacle, visual, skirt;
    Surfaces(frames, profile, scenery, style, trackDistance, asphalt, loose, skirt);
    Markings(frames, profile, style, trackDistance, markings);
    // Both sides start at the same offset; EdgeOf turns it to the left or right by the side's
    // sign.
    const float edge = EdgeOffset(profile, scenery);
    EdgeOf(-1, scenery.left, frames, edge, style, trackDistance, obstacle, loose, visual);
    EdgeOf(1, scenery.right, frames, edge, style, trackDistance, obstacle, loose, visual);
    Add(pieces, asphalt, name + " road", PieceRole::Road);
    Add(pieces, markings, name + " markings", PieceRole::Visual);
    Add(pieces, loose, name + " shoulders", PieceRole::BrakingGround);
    Add(pieces, obstacle, name + " edges", PieceRole::Obstacle);
    Add(pieces, skirt, name + " verge", PieceRole::BrakingGround);
    Add(pieces, visual, name + " dressing", PieceRole::Visual);
    return pieces;
}

std::vector<MeshPiece> RoadGeometry::Apron(const std::vector<RoadFrame>& frames, const RoadProfile& profile,
                                           const Scenery& scenery, const ThemeStyle& style,
                                           const std::string& name) {
    std::vector<MeshPiece> pieces;
    if (frames.size() < 2) return pieces;
    MeshBuilder asphalt, loose, obstacle, skirt;
    // Gets the road surface, shoulders and verge only, with no markings or side edges. The colour
    // patches start from distance 0, apart from the track's own count.
    Surfaces(frames, profile, scenery, style, 0.0f, asphalt, loose, skirt);
    // A wall across the far end of the run-off.
    const RoadFrame& end = frames.back();
    // Half a metre wider on each side than the offset where edges begin. The wall stands on the
    // road and is 1.2 m high.
    const float edge = EdgeOffset(profile, scenery) + 0.5f;
    FrameBox(obstacle, end, 0.0f, 0.6f, Vector3(2.0f * edge, 1.2f, 0.6f), style.wall);
    // Seven blocks along the wall's top, each half as wide as their spacing: an edge of 7 puts
    // blocks 1 m wide at every 2 m from -6 to 6, with the odd ones red. They sink 0.01 into the
    // wall and stand out 0.01 in front and behind, so no faces coincide.
    for (int k = -3; k <= 3; ++k)
        FrameBox(obstacle, end, static_cast<float>(k) * edge / 3.5f, 1.25f,
                 Vector3(edge / 3.5f * 0.5f, 0.12f, 0.62f),
                 (k & 1) ? Color(0.85f, 0.1f, 0.1f) : Color(0.95f, 0.95f, 0.95f));
    Add(pieces, asphalt, name + " road", PieceRole::Road);
    Add(pieces, loose, name + " shoulders", PieceRole::BrakingGround);
    Add(pieces, obstacle, name + " barrier", PieceRole::Obstacle);
    Add(pieces, skirt, name + " verge", PieceRole::BrakingGround);
    return pieces;
}

std::vector<MeshPiece> RoadGeometry::StartFinish(const RoadFrame& frame, const RoadProfile& profile,
                                                 const Scenery& scenery, const ThemeStyle& style,
                                                 bool finish) {
    std::vector<MeshPiece> pieces;
    MeshBuilder band, gantry, glow;
    const float hw = profile.halfWidth;
    // Rounds to the number of squares nearest to 0.8 m, then fits their size to the road: a width
    // of 11 m gives 14 columns of about 0.786 m, with none cut off at the side.
    const int columns = std::max(2, engine::Mathf::FloorToInt(2.0f * hw / 0.8f + 0.5f));
    const float cell = 2.0f * hw / static_cast<float>(columns);
    for (int row = 0; row < 2; ++row) {
        for (int c = 0; c < columns; ++c) {
            RoadFrame f = frame;
            // The two rows lie half a square before and behind the frame, so the line itself runs
            // between them.
            f.position += Level(frame.forward) * (cell * (static_cast<float>(row) - 0.5f));
            // Each square is a slab 0.01 thick from 0.010 to 0.020 over the road, so its top also
            // covers the lane markings at 0.015.
            FrameBox(band, f, -hw + cell * (static_cast<float>(c) + 0.5f), kLineLift,
                     Vector3(cell, 0.01f, cell),
                     ((c + row) & 1) ? Color(0.08f, 0.08f, 0.08f) : Color(0.96f, 0.96f, 0.96f));
        }
    }
    pieces.push_back({finish ? "Finish line" : "Start line", band.Build(), PieceRole::Visual});
    // Puts the posts beyond whatever begins at the road's edge. They are 7 m high, and the beam,
    // from 6.95 to 7.45, rests on them and reaches to their outer faces.
    const float edge = EdgeOffset(profile, scenery) + 1.2f;
    for (int side : {-1, 1})
        FrameBox(gantry, frame, static_cast<float>(side) * edge, 3.5f, Vector3(0.6f, 7.0f, 0.6f), style.wall);
    FrameBox(gantry, frame, 0.0f, 7.2f, Vector3(2.0f * edge + 0.6f, 0.5f, 0.6f), Shade(style.wall, 0.8f));
    // These tiles keep their size of 0.6 m and only their number is rounded, unlike the squares on
    // the road.
    const int tiles = engine::Mathf::FloorToInt(2.0f * edge / 0.6f + 0.5f);
    for (int i = 0; i < tiles; ++i)
        for (int row = 0; row < 2; ++row)
            FrameBox(glow, frame, -edge + 0.6f * (static_cast<float>(i) + 0.5f),
                     6.4f + 0.6f * static_cast<float>(row) - 0.3f, Vector3(0.6f, 0.6f, 0.66f),
                     ((i + row) & 1) ? Color(0.1f, 0.1f, 0.1f)
                                     : (finish ? Color(1, 1, 1) : Color(0.95f, 0.75f, 0.1f)));
    pieces.push_back({finish ? "Finish gantry" : "Start gantry", gantry.Build(), PieceRole::Obstacle});
    // The banner is a piece apart from the gantry because it glows, while the posts and beam are
    // an obstacle.
    pieces.push_back({finish ? "Finish banner" : "Start banner", glow.Build(), PieceRole::Glow});
    return pieces;
}

}  // namespace kestova::scenes
