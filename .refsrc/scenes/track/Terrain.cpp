#include "scenes/track/Terrain.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/math/Mathf.h"
#include "engine/render/MeshBuilder.h"
#include "scenes/track/Noise.h"

namespace kestova::scenes {

using engine::Color;
using engine::Vector3;

namespace {

float Smooth(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

Color Scale(const Color& c, float k) {
    return {std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f), std::clamp(c.b * k, 0.0f, 1.0f),
            1.0f};
}

// Within this distance of the road the land follows it; beyond, it is open land.
constexpr float kBlendReach = 45.0f;
constexpr float kFarSearch = 600.0f;

}  // namespace

void RoadSampler::Add(const Sample& sample) {
    samples_.push_back(sample);
    indexed_ = false;
}

void RoadSampler::Index() const {
    indexed_ = true;
    cellStart_.clear();
    cellSamples_.clear();
    cellsX_ = cellsZ_ = 0;
    if (samples_.empty()) return;
    auto cellOf = [](float v) { return engine::Mathf::FloorToInt(v / kCell); };
    int x0 = cellOf(samples_.front().position.x), x1 = x0;
    int z0 = cellOf(samples_.front().position.z), z1 = z0;
    for (const Sample& s : samples_) {
        x0 = std::min(x0, cellOf(s.position.x));
        x1 = std::max(x1, cellOf(s.position.x));
        z0 = std::min(z0, cellOf(s.position.z));
        z1 = std::max(z1, cellOf(s.position.z));
    }
    cellX0_ = x0;
    cellZ0_ = z0;
    cellsX_ = x1 - x0 + 1;
    cellsZ_ = z1 - z0 + 1;
    auto cellIndex = [&](const Sample& s) {
        return static_cast<std::size_t>((cellOf(s.position.x) - x0) * cellsZ_ + (cellOf(s.position.z) - z0));
    };
    // Counting sort: a stable one, so every cell lists its samples in the order they were added.
    cellStart_.assign(static_cast<std::size_t>(cellsX_) * static_cast<std::size_t>(cellsZ_) + 1, 0);
    for (const Sample& s : samples_) ++cellStart_[cellIndex(s) + 1];
    for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    cellSamples_.resize(samples_.size());
    std::vector<int> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (std::size_t i = 0; i < samples_.size(); ++i)
        cellSamples_[static_cast<std::size_t>(fill[cellIndex(samples_[i])]++)] = static_cast<int>(i);
    const std::size_t cells = cellStart_.size() - 1;
    auto filled = [&](std::size_t c) { return cellStart_[c + 1] > cellStart_[c]; };
    nextInColumn_.assign(cells, cellsZ_);
    nextInRow_.assign(cells, cellsX_);
    for (int ix = cellsX_ - 1; ix >= 0; --ix)
        for (int iz = cellsZ_ - 1; iz >= 0; --iz) {
            const std::size_t c = static_cast<std::size_t>(ix * cellsZ_ + iz);
            nextInColumn_[c] = filled(c) ? iz : (iz + 1 < cellsZ_ ? nextInColumn_[c + 1] : cellsZ_);
            nextInRow_[c] =
                filled(c) ? ix
                          : (ix + 1 < cellsX_ ? nextInRow_[c + static_cast<std::size_t>(cellsZ_)] : cellsX_);
        }
}

const RoadSampler::Sample* RoadSampler::Nearest(float x, float z, float radius, float* planDistance) const {
    // Rings of cells outwards from the one (x, z) lies in, until no farther ring can hold anything
    // nearer. Among equally near samples the first in cell order wins (x, then z, then the order
    // they were added), as a walk over every cell in reach would find it.
    if (!indexed_) Index();
    const Sample* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    int bestCx = 0, bestCz = 0, bestK = 0;
    if (cellsX_ > 0) {
        const int wx0 = std::max(static_cast<int>(std::floor((x - radius) / kCell)), cellX0_),
                  wx1 = std::min(static_cast<int>(std::floor((x + radius) / kCell)), cellX0_ + cellsX_ - 1);
        const int wz0 = std::max(static_cast<int>(std::floor((z - radius) / kCell)), cellZ0_),
                  wz1 = std::min(static_cast<int>(std::floor((z + radius) / kCell)), cellZ0_ + cellsZ_ - 1);
        const int cx = static_cast<int>(std::floor(x / kCell)), cz = static_cast<int>(std::floor(z / kCell));
        const float r2 = radius * radius;
        const int rings =
            std::max({cx - wx0, wx1 - cx, cz - wz0, wz1 - cz, 0});  // the farthest ring still in reach
        auto visitCell = [&](int ix, int iz) {
            if (ix < wx0 || ix > wx1 || iz < wz0 || iz > wz1) return;
            const std::size_t cell = static_cast<std::size_t>((ix - cellX0_) * cellsZ_ + (iz - cellZ0_));
            for (int k = cellStart_[cell], end = cellStart_[cell + 1]; k < end; ++k) {
                const Sample& s =
                    samples_[static_cast<std::size_t>(cellSamples_[static_cast<std::size_t>(k)])];
                const float dx = s.position.x - x, dz = s.position.z - z;
                const float d2 = dx * dx + dz * dz;
                if (d2 > r2) continue;
                const float d = std::sqrt(d2);
                const bool earlier =
                    ix < bestCx || (ix == bestCx && (iz < bestCz || (iz == bestCz && k < bestK)));
                if (d < bestDistance || (d == bestDistance && earlier)) {
                    bestDistance = d;
                    best = &s;
                    bestCx = ix;
                    bestCz = iz;
                    bestK = k;
                }
            }
        };
        // A row (fixed z) or column (fixed x) of the ring, jumping over empty cells.
        auto visitRow = [&](int iz, int from, int to) {
            if (iz < wz0 || iz > wz1) return;
            from = std::max(from, wx0) - cellX0_;
            to = std::min(to, wx1) - cellX0_;
            const int gz = iz - cellZ0_;
            for (int gx = from; gx <= to; ++gx) {
                gx = nextInRow_[static_cast<std::size_t>(gx * cellsZ_ + gz)];
                if (gx > to) break;
                visitCell(gx + cellX0_, iz);
            }
        };
        auto visitColumn = [&](int ix, int from, int to) {
            if (ix < wx0 || ix > wx1) return;
            from = std::max(from, wz0) - cellZ0_;
            to = std::min(to, wz1) - cellZ0_;
            const int gx = ix - cellX0_;
            for (int gz = from; gz <= to; ++gz) {
                gz = nextInColumn_[static_cast<std::size_t>(gx * cellsZ_ + gz)];
                if (gz > to) break;
                visitCell(ix, gz + cellZ0_);
            }
        };
        for (int ring = 0; ring <= rings; ++ring) {
            // Everything in this ring lies at least (ring - 1) cells away; a metre spares rounding.
            if (best != nullptr && static_cast<float>(ring - 1) * kCell - 1.0f > bestDistance) break;
            if (ring == 0) {
                visitCell(cx, cz);
                continue;
            }
            visitRow(cz - ring, cx - ring, cx + ring);
            visitRow(cz + ring, cx - ring, cx + ring);
            visitColumn(cx - ring, cz - ring + 1, cz + ring - 1);
            visitColumn(cx + ring, cz - ring + 1, cz + ring - 1);
        }
    }
    if (planDistance) *planDistance = bestDistance;
    return best;
}

float RoadSampler::Clearance(float x, float z, float radius) const {
    float clearance = radius;
    ForEachNear(x, z, radius, [&](const Sample& s, float d) {
        const int side = Lateral(s, x, z) >= 0.0f ? 1 : 0;
        clearance = std::min(clearance, d - s.edge[side]);
    });
    return clearance;
}

Terrain::Terrain(const RoadSampler& road, const ThemeStyle& style, Theme theme)
    : road_(road), style_(style), theme_(theme), cell_(theme == Theme::Mountain ? 7.0f : 10.0f) {}

float Terrain::Height(float x, float z, float* openness) const {
    return Height(x, z, openness, nullptr, nullptr);
}

float Terrain::Height(float x, float z, float* openness, const RoadSampler::Sample** farNearest,
                      bool* searchedFar) const {
    const float relief = style_.terrainRelief * noise::Fractal(x, z, 220.0f, 5U);
    float weights = 0.0f, sum = 0.0f, open = 0.0f;
    // The mesh runs straight between its vertices, so the land near the road is kept low enough
    // that no edge from a vertex under the road to one beside it rises through the asphalt (a
    // hillside, or a higher stretch of road nearby, would lift it there). The limit falls away to
    // nothing a cell's diagonal out.
    float cap = std::numeric_limits<float>::infinity();
    const float capReach = 1.5f * cell_;
    const float allowance = std::max(style_.sinkBesideRoad - 0.1f, 0.02f);
    road_.ForEachNear(x, z, kBlendReach + 20.0f, [&](const RoadSampler::Sample& s, float d) {
        const int side = RoadSampler::Lateral(s, x, z) >= 0.0f ? 1 : 0;
        const float beyond = std::max(0.0f, d - s.edge[side]);
        if (beyond < capReach)
            cap =
                std::min(cap, s.position.y - style_.sinkBesideRoad + allowance / (1.0f - beyond / capReach));
        float height = 0.0f, t = 0.0f;
        if (s.fill[side] == Fill::Water) {
            t = Smooth(0.5f, 8.0f, beyond);
            height = s.position.y - style_.sinkBesideRoad + (kWaterLevel - 3.0f - s.position.y) * t;
        } else {
            t = Smooth(2.0f, kBlendReach, beyond);
            const float far = s.position.y + relief + style_.terrainRise * std::max(0.0f, beyond - 8.0f);
            height = s.position.y - style_.sinkBesideRoad + (far - s.position.y + style_.sinkBesideRoad) * t;
        }
        // The nearest stretch of road rules; farther ones only smooth the seams between them.
        const float w = 1.0f / std::pow(beyond + 1.0f, 4.0f);
        weights += w;
        sum += w * height;
        open += w * t;
    });
    if (weights > 0.0f) {
        if (openness) *openness = open / weights;
        return std::min(sum / weights, cap);
    }
    float d = 0.0f;
    const RoadSampler::Sample* s = road_.Nearest(x, z, kFarSearch, &d);
    if (farNearest) *farNearest = s;
    if (searchedFar) *searchedFar = true;
    // Beyond the search the land climbs no further (the distance to nothing is infinite).
    if (!s) d = kFarSearch;
    const float base = s ? s->position.y : 0.0f;
    if (openness) *openness = 1.0f;
    if (s && s->fill[RoadSampler::Lateral(*s, x, z) >= 0.0f ? 1 : 0] == Fill::Water)
        return kWaterLevel - 3.0f;
    return base + relief + style_.terrainRise * std::max(0.0f, d - 20.0f);
}

Color Terrain::ColourAt(float x, float z, float height, float openness, const RoadSampler::Sample* s) const {
    Color c = Mix(style_.groundNear, style_.groundFar, openness);
    const float above = s ? height - s->position.y : 0.0f;
    if (theme_ == Theme::Mountain) c = Mix(c, style_.groundHigh, Smooth(8.0f, 30.0f, above));
    if (theme_ == Theme::Desert) c = Mix(c, style_.groundHigh, Smooth(1.0f, 6.0f, above) * 0.6f);
    if (height < kWaterLevel - 0.3f) c = Mix(c, Color(0.35f, 0.33f, 0.28f), 0.7f);
    return Scale(c, 0.9f + 0.16f * noise::Fractal(x, z, 18.0f, 9U));
}

std::vector<Terrain::TileIndex> Terrain::TileIndices(const Vector3& min, const Vector3& max,
                                                     float reach) const {
    std::vector<TileIndex> tiles;
    const float tile = TileSize();
    const int tx0 = engine::Mathf::FloorToInt((min.x - reach) / tile);
    const int tx1 = engine::Mathf::FloorToInt((max.x + reach) / tile);
    const int tz0 = engine::Mathf::FloorToInt((min.z - reach) / tile);
    const int tz1 = engine::Mathf::FloorToInt((max.z + reach) / tile);
    for (int tx = tx0; tx <= tx1; ++tx)
        for (int tz = tz0; tz <= tz1; ++tz)
            if (road_.Nearest((tx + 0.5f) * tile, (tz + 0.5f) * tile, reach + tile * 0.71f))
                tiles.push_back({tx, tz});
    return tiles;
}

std::vector<MeshPiece> Terrain::Tiles(const Vector3& min, const Vector3& max, float reach) const {
    std::vector<MeshPiece> pieces;
    const float tile = TileSize();
    for (const TileIndex& index : TileIndices(min, max, reach)) {
        const int tx = index.x, tz = index.z;
        {
            const float x0 = tx * tile, z0 = tz * tile;
            engine::MeshBuilder b;
            constexpr int n = kTileCells + 1;
            std::vector<Vector3> p(static_cast<std::size_t>(n * n));
            std::vector<Color> c(p.size());
            for (int j = 0; j < n; ++j) {
                for (int i = 0; i < n; ++i) {
                    const float x = x0 + cell_ * static_cast<float>(i),
                                z = z0 + cell_ * static_cast<float>(j);
                    float open = 0.0f;
                    const RoadSampler::Sample* nearest = nullptr;
                    bool searched = false;
                    const float y = Height(x, z, &open, &nearest, &searched);
                    if (!searched) nearest = road_.Nearest(x, z, kFarSearch);
                    p[static_cast<std::size_t>(j * n + i)] = Vector3(x, y, z);
                    c[static_cast<std::size_t>(j * n + i)] = ColourAt(x, z, y, open, nearest);
                }
            }
            auto at = [&](int i, int j) {
                return p[static_cast<std::size_t>(std::clamp(j, 0, n - 1) * n + std::clamp(i, 0, n - 1))];
            };
            for (int j = 0; j < n; ++j) {
                for (int i = 0; i < n; ++i) {
                    const Vector3 dx = at(i + 1, j) - at(i - 1, j);
                    const Vector3 dz = at(i, j + 1) - at(i, j - 1);
                    // Facing up: +z then +x winds clockwise seen from above.
                    const Vector3 normal = glm::normalize(glm::cross(dz, dx));
                    b.SetColor(c[static_cast<std::size_t>(j * n + i)]);
                    b.AddVertex(p[static_cast<std::size_t>(j * n + i)], normal,
                                engine::Vector2(static_cast<float>(i), static_cast<float>(j)));
                }
            }
            for (int j = 0; j < kTileCells; ++j) {
                for (int i = 0; i < kTileCells; ++i) {
                    auto v = [](int a, int bb) { return static_cast<std::uint32_t>(bb * n + a); };
                    b.AddTriangleIndices(v(i, j), v(i, j + 1), v(i + 1, j + 1));
                    b.AddTriangleIndices(v(i, j), v(i + 1, j + 1), v(i + 1, j));
                }
            }
            const std::string name = fmt::format("Terrain {} {}", tx, tz);
            // The land is loose ground: it carries the car and slows it, as the shoulders do.
            pieces.push_back({name, b.Build(name), PieceRole::BrakingGround});
        }
    }
    return pieces;
}

}  // namespace kestova::scenes
