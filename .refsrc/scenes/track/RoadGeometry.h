#pragma once
// The meshes of the road itself, built along a block's centre line: the asphalt with its lane
// markings, loose-ground shoulders, and what closes off each side (kerbs and sidewalks,
// guardrails, walls, rock cuttings). Pure mesh data; the scene builder puts each piece on an
// object with the renderer and collider its role asks for.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Types.h"
#include "engine/render/Mesh.h"
#include "scenes/track/ThemeStyle.h"
#include "scenes/track/TrackDefinition.h"

namespace Orrindale::Kestova {
class Block;
}

namespace kestova::scenes {

// What a mesh is for, which decides its collider, physics layer and tag.
enum class PieceRole {
    Road,           // drivable asphalt: static collision on the road layer
    BrakingGround,  // loose ground: static collision on the braking-ground layer
    Obstacle,       // barriers, walls, kerbs, buildings: static collision tagged "ResetDriftCollision"
    Visual,         // seen, never hit
    Glow,           // seen, unlit (lamp heads, banners)
    Signpost,       // one signpost: its own box collider, tagged "Signpost"
};

struct MeshPiece {
    std::string name;
    std::shared_ptr<engine::Mesh> mesh;
    PieceRole role = PieceRole::Visual;
    // Where the piece's object stands; its mesh is in that object's frame. Road and terrain
    // meshes are in world coordinates and leave it at the origin.
    engine::Vector3 position{0.0f};
    engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // A box collider in the object's frame in place of the mesh (a size of zero: the mesh).
    engine::Vector3 boxCenter{0.0f};
    engine::Vector3 boxSize{0.0f};
};

// The road's widths, read from where a block's lanes lie.
struct RoadProfile {
    float laneWidth = 3.5f;
    float median = 0.0f;     // gap between the two directions
    float halfWidth = 3.5f;  // centre line to the outer edge of the asphalt
    int lanesPerSide = 1;

    static RoadProfile Of(const Orrindale::Kestova::Block& block);
};

// A cross-section of the road: where it is, which way it runs, and which way is right.
struct RoadFrame {
    engine::Vector3 position{0.0f};
    engine::Vector3 forward{0.0f, 0.0f, 1.0f};  // unit, may climb
    engine::Vector3 right{1.0f, 0.0f, 0.0f};    // unit, level
    float distance = 0.0f;                      // along the block's centre line
};

class RoadGeometry {
public:
    // Frames along the block's centre line, no further apart than `maxStep`.
    static std::vector<RoadFrame> Frames(const Orrindale::Kestova::Block& block, float maxStep);
    // Straight frames from `from` along `forward` for `length` metres.
    static std::vector<RoadFrame> Straight(const engine::Vector3& from, const engine::Vector3& forward,
                                           float length, float maxStep);

    // Distance from the centre line to where a side's edge (kerb, rail, wall, cliff) begins.
    static float EdgeOffset(const RoadProfile& profile, const Scenery& scenery) {
        return profile.halfWidth + scenery.shoulder;
    }

    // Every piece of one block. `trackDistance` is where the block starts along the track, so
    // that dashes and surface patches run on across blocks.
    static std::vector<MeshPiece> Block(const std::vector<RoadFrame>& frames, const RoadProfile& profile,
                                        const Scenery& scenery, const ThemeStyle& style, float trackDistance,
                                        const std::string& name);
    // Plain road without markings beyond either end, closed by a wall across it.
    static std::vector<MeshPiece> Apron(const std::vector<RoadFrame>& frames, const RoadProfile& profile,
                                        const Scenery& scenery, const ThemeStyle& style,
                                        const std::string& name);
    // A chequered band across the road at a frame, and for the finish a gantry over it.
    static std::vector<MeshPiece> StartFinish(const RoadFrame& frame, const RoadProfile& profile,
                                              const Scenery& scenery, const ThemeStyle& style, bool finish);
};

}  // namespace kestova::scenes
