#include "scenes/track/DrivableArea.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace kestova::scenes {

using engine::Vector3;

namespace {

constexpr int kLongestRun = 8;          // cells merged into one boundary box along a row
constexpr float kWallThickness = 2.0f;  // centred on the land's last edge
constexpr float kWallBelow = 5.0f;
constexpr float kWallAbove = 15.0f;

}  // namespace

DrivableArea::DrivableArea(const RoadSampler& road, const Terrain& terrain, bool water)
    : road_(road), terrain_(terrain), water_(water) {}

bool DrivableArea::Contains(float x, float z) const {
    const float clearance = road_.Clearance(x, z, kReach + 1.0f);
    if (clearance > kReach) return false;
    // Open water ends the area too, but not the strip along the road's edge where the land goes
    // down into it: a boundary cell there could reach over the road.
    if (water_ && clearance > terrain_.CellSize() + 2.0f && terrain_.Height(x, z) < Terrain::kWaterLevel)
        return false;
    return true;
}

bool DrivableArea::CellInside(int i, int j) const {
    const float c = terrain_.CellSize();
    return Contains((static_cast<float>(i) + 0.5f) * c, (static_cast<float>(j) + 0.5f) * c);
}

std::vector<DrivableArea::Box> DrivableArea::Boundary(const std::vector<Terrain::TileIndex>& tiles) const {
    const float c = terrain_.CellSize();
    std::map<std::pair<int, int>, bool> inside;  // by (row, column), so rows come out in order
    auto in = [&](int i, int j) {
        auto [it, added] = inside.try_emplace({j, i}, false);
        if (added) it->second = CellInside(i, j);
        return it->second;
    };
    // Boundary cells by row: outside the area, with a neighbour (sides or corners) inside it.
    std::map<int, std::vector<int>> rows;
    for (const Terrain::TileIndex& tile : tiles) {
        for (int j = tile.z * Terrain::kTileCells; j < (tile.z + 1) * Terrain::kTileCells; ++j) {
            for (int i = tile.x * Terrain::kTileCells; i < (tile.x + 1) * Terrain::kTileCells; ++i) {
                if (in(i, j)) continue;
                bool touches = false;
                for (int dj = -1; dj <= 1 && !touches; ++dj)
                    for (int di = -1; di <= 1 && !touches; ++di)
                        touches = (di != 0 || dj != 0) && in(i + di, j + dj);
                if (touches) rows[j].push_back(i);
            }
        }
    }
    std::vector<Box> boxes;
    for (auto& [j, cells] : rows) {
        std::sort(cells.begin(), cells.end());
        for (std::size_t a = 0; a < cells.size();) {
            std::size_t b = a;
            while (b + 1 < cells.size() && cells[b + 1] == cells[b] + 1 && b + 1 - a < kLongestRun) ++b;
            // The ground's lowest and highest point over the run: the mesh's vertices at the cells'
            // corners, and the water's surface where there is any.
            float low = 1e9f, high = -1e9f;
            for (int i = cells[a]; i <= cells[b] + 1; ++i) {
                for (int k = j; k <= j + 1; ++k) {
                    const float y = terrain_.Height(static_cast<float>(i) * c, static_cast<float>(k) * c);
                    low = std::min(low, y);
                    high = std::max(high, water_ ? std::max(y, Terrain::kWaterLevel) : y);
                }
            }
            const float x0 = static_cast<float>(cells[a]) * c, x1 = static_cast<float>(cells[b] + 1) * c;
            const float bottom = low - kBelowGround, top = high + kAboveGround;
            boxes.push_back(
                {Vector3((x0 + x1) * 0.5f, (bottom + top) * 0.5f, (static_cast<float>(j) + 0.5f) * c),
                 Vector3(x1 - x0, top - bottom, c)});
            a = b + 1;
        }
    }
    return boxes;
}

std::vector<DrivableArea::Box> DrivableArea::Walls(const std::vector<Terrain::TileIndex>& tiles) const {
    std::set<std::pair<int, int>> present;
    for (const Terrain::TileIndex& tile : tiles) present.insert({tile.x, tile.z});
    const float size = terrain_.TileSize();
    const float c = terrain_.CellSize();
    std::vector<Box> walls;
    for (const Terrain::TileIndex& tile : tiles) {
        const float x0 = static_cast<float>(tile.x) * size, z0 = static_cast<float>(tile.z) * size;
        // Each side: the neighbour across it, where the side starts and which way it runs.
        struct Side {
            int dx, dz;
            float x, z;
            bool alongX;
        };
        const Side sides[] = {{-1, 0, x0, z0, false},
                              {1, 0, x0 + size, z0, false},
                              {0, -1, x0, z0, true},
                              {0, 1, x0, z0 + size, true}};
        for (const Side& side : sides) {
            if (present.count({tile.x + side.dx, tile.z + side.dz})) continue;
            float low = 1e9f, high = -1e9f;
            for (int k = 0; k <= Terrain::kTileCells; ++k) {
                const float along = static_cast<float>(k) * c;
                const float y = terrain_.Height(side.x + (side.alongX ? along : 0.0f),
                                                side.z + (side.alongX ? 0.0f : along));
                low = std::min(low, y);
                high = std::max(high, y);
            }
            const float bottom = low - kWallBelow, top = high + kWallAbove;
            const float length = size + kWallThickness;  // the corners close
            const Vector3 centre(side.x + (side.alongX ? size * 0.5f : 0.0f), (bottom + top) * 0.5f,
                                 side.z + (side.alongX ? 0.0f : size * 0.5f));
            walls.push_back({centre, side.alongX ? Vector3(length, top - bottom, kWallThickness)
                                                 : Vector3(kWallThickness, top - bottom, length)});
        }
    }
    return walls;
}

}  // namespace kestova::scenes
