#pragma once
// The land around the road: a height field that lies just under the road's edges and rolls away
// into hills, dunes or mountainsides with distance, cut into tiles so that the camera culls what
// it does not see. The same field places the scenery on the ground.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/math/Types.h"
#include "scenes/track/RoadGeometry.h"
#include "scenes/track/ThemeStyle.h"
#include "scenes/track/TrackDefinition.h"

namespace kestova::scenes {

// Points along the whole road with what lies beside them, found by position.
class RoadSampler {
public:
    struct Sample {
        engine::Vector3 position{0.0f};
        engine::Vector3 right{1.0f, 0.0f, 0.0f};
        float edge[2] = {0.0f, 0.0f};  // where the land begins, left and right of the centre line
        Fill fill[2] = {Fill::Open, Fill::Open};
        int block = 0;
    };

    void Add(const Sample& sample);
    const std::vector<Sample>& Samples() const { return samples_; }
    // Samples within `radius` of (x, z) in plan; `visit(sample, planDistance)`.
    template <class Visit>
    void ForEachNear(float x, float z, float radius, Visit visit) const;
    // The nearest sample within `radius`, or null.
    const Sample* Nearest(float x, float z, float radius, float* planDistance = nullptr) const;
    // How far (x, z) lies outside the road and its edges, over every sample within `radius`:
    // negative on the road. `radius` when nothing is that near.
    float Clearance(float x, float z, float radius) const;
    // Lateral offset of (x, z) from a sample: positive to its right.
    static float Lateral(const Sample& s, float x, float z) {
        return (x - s.position.x) * s.right.x + (z - s.position.z) * s.right.z;
    }

private:
    static constexpr float kCell = 32.0f;
    // The samples by cell of a dense grid over their bounds (cells in x-major order, each cell's
    // samples in the order they were added), built on the first query after an Add.
    void Index() const;
    std::vector<Sample> samples_;
    mutable bool indexed_ = false;
    mutable int cellX0_ = 0, cellZ0_ = 0, cellsX_ = 0, cellsZ_ = 0;
    mutable std::vector<int> cellStart_;  // cellsX_ * cellsZ_ + 1 offsets into cellSamples_
    mutable std::vector<int> cellSamples_;
    // Per cell, the first cell at or after it holding samples: along its column (z) and along
    // its row (x), in grid coordinates; the count of cells there when none is left.
    mutable std::vector<int> nextInColumn_, nextInRow_;
};

class Terrain {
public:
    Terrain(const RoadSampler& road, const ThemeStyle& style, Theme theme);

    // Height of the land at (x, z), and how far it has blended from the road's edge (0) into
    // open land (1).
    float Height(float x, float z, float* openness = nullptr) const;
    // Tiles over everything within `reach` of the road.
    std::vector<MeshPiece> Tiles(const engine::Vector3& min, const engine::Vector3& max, float reach) const;
    // Which tiles those are: tile (x, z) spans [x, x + 1) × [z, z + 1) tile sizes from the origin,
    // a grid of cells whose corners are the mesh's vertices.
    struct TileIndex {
        int x, z;
    };
    std::vector<TileIndex> TileIndices(const engine::Vector3& min, const engine::Vector3& max,
                                       float reach) const;
    static constexpr int kTileCells = 24;
    float CellSize() const { return cell_; }
    float TileSize() const { return cell_ * kTileCells; }
    // Water surface height, where the theme has any.
    static constexpr float kWaterLevel = -1.2f;

private:
    // The colour at a point, given the nearest road sample within the far search (or null).
    engine::Color ColourAt(float x, float z, float height, float openness,
                           const RoadSampler::Sample* nearest) const;
    // Height, telling the nearest sample within the far search when it had to look for it.
    float Height(float x, float z, float* openness, const RoadSampler::Sample** farNearest,
                 bool* searchedFar) const;

    const RoadSampler& road_;
    const ThemeStyle& style_;
    Theme theme_;
    float cell_;
};

template <class Visit>
void RoadSampler::ForEachNear(float x, float z, float radius, Visit visit) const {
    if (!indexed_) Index();
    if (cellsX_ == 0) return;
    // Cells outside the grid hold no samples.
    const int x0 = std::max(static_cast<int>(std::floor((x - radius) / kCell)), cellX0_),
              x1 = std::min(static_cast<int>(std::floor((x + radius) / kCell)), cellX0_ + cellsX_ - 1);
    const int z0 = std::max(static_cast<int>(std::floor((z - radius) / kCell)), cellZ0_),
              z1 = std::min(static_cast<int>(std::floor((z + radius) / kCell)), cellZ0_ + cellsZ_ - 1);
    const float r2 = radius * radius;
    for (int cx = x0; cx <= x1; ++cx) {
        const int column = (cx - cellX0_) * cellsZ_ - cellZ0_;
        for (int cz = z0; cz <= z1; ++cz) {
            const int cell = column + cz;
            for (int k = cellStart_[static_cast<std::size_t>(cell)],
                     end = cellStart_[static_cast<std::size_t>(cell) + 1];
                 k < end; ++k) {
                const Sample& s =
                    samples_[static_cast<std::size_t>(cellSamples_[static_cast<std::size_t>(k)])];
                const float dx = s.position.x - x, dz = s.position.z - z;
                const float d2 = dx * dx + dz * dz;
                if (d2 <= r2) visit(s, std::sqrt(d2));
            }
        }
    }
}

}  // namespace kestova::scenes
