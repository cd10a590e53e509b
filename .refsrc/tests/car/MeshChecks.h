/*
 * Runs a mesh through checks of growing scope and returns at the first failure, so each pass can
 * rely on what the earlier ones established. Index bounds and the normal count come first; a pass
 * over the triangles then tests facets and normals while it counts directed edges and joins welded
 * vertices into shells. The edge counts and the signed volume of each shell are judged last. A
 * separate helper measures the box of one sub-mesh and makes none of these checks.
 */
#pragma once
// Checks a generated mesh the way a renderer and a physics import would trip over it: indices in
// range, facets with area, normals of unit length that agree with the winding, and every shell
// closed (each edge met by exactly one edge running the other way) and facing outwards (positive
// enclosed volume). Positions are welded to a 0.1 mm grid first, since flat shading gives every
// facet its own vertices.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numeric>
#include <string>
#include <tuple>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/render/Mesh.h"

namespace mesh_checks {

inline ::testing::AssertionResult IsSoundClosedMesh(const engine::Mesh& mesh) {
    std::string why;
    if (!mesh.IsValid(&why)) return ::testing::AssertionFailure() << "invalid mesh: " << why;
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& idx = mesh.indices();
    if (idx.empty()) return ::testing::AssertionFailure() << "no triangles";
    if (n.size() != v.size()) return ::testing::AssertionFailure() << "normals missing";
    // Every later pass indexes positions, normals and the weld table with these values, so the
    // bounds have to be proven first.
    for (uint32_t i : idx)
        if (i >= v.size()) return ::testing::AssertionFailure() << "index " << i << " out of range";

    // Weld.
    std::map<std::tuple<long, long, long>, int> ids;
    std::vector<int> weld(v.size());
    std::vector<glm::vec3> welded;
    for (size_t i = 0; i < v.size(); ++i) {
        // Rounding puts nearby coordinates in one cell: 0.12344 and 0.12336 both become 1234. The
        // first vertex in a cell stands for all that follow.
        const auto key =
            std::make_tuple(std::lround(v[i].x * 1e4), std::lround(v[i].y * 1e4), std::lround(v[i].z * 1e4));
        auto [it, inserted] = ids.emplace(key, static_cast<int>(welded.size()));
        if (inserted) welded.push_back(v[i]);
        weld[i] = it->second;
    }

    std::map<std::pair<int, int>, int> edges;
    std::vector<int> parent(welded.size());
    std::iota(parent.begin(), parent.end(), 0);
    // Union-find root lookup. Each step also points the visited node at its grandparent, which
    // keeps later lookups short.
    auto find = [&](int x) {
        while (parent[static_cast<size_t>(x)] != x)
            x = parent[static_cast<size_t>(x)] = parent[static_cast<size_t>(parent[static_cast<size_t>(x)])];
        return x;
    };
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        const glm::vec3 a = v[idx[t]], b = v[idx[t + 1]], c = v[idx[t + 2]];
        const glm::vec3 face = glm::cross(b - a, c - a);
        const float area = 0.5f * glm::length(face);
        // Must come before the division below: twice the area is the length of the cross product,
        // and a zero there would make the unit normal meaningless.
        if (area < 1e-8f)
            return ::testing::AssertionFailure()
                   << "degenerate triangle " << t / 3 << " (area " << area << ")";
        const glm::vec3 unit = face / (2.0f * area);
        for (int k = 0; k < 3; ++k) {
            const glm::vec3 nk = n[idx[t + static_cast<size_t>(k)]];
            if (std::abs(glm::length(nk) - 1.0f) > 1e-4f)
                return ::testing::AssertionFailure()
                       << "normal of length " << glm::length(nk) << " at triangle " << t / 3;
            // A dot product of 0.99 allows about 8 degrees between a vertex normal and its facet.
            if (glm::dot(nk, unit) < 0.99f)
                return ::testing::AssertionFailure()
                       << "normal disagrees with the winding at triangle " << t / 3;
        }
        const int w[3] = {weld[idx[t]], weld[idx[t + 1]], weld[idx[t + 2]]};
        // A collapsed side would be an edge from a vertex to itself, which is its own reverse, so
        // the balance test below would not notice it.
        if (w[0] == w[1] || w[1] == w[2] || w[0] == w[2])
            return ::testing::AssertionFailure() << "triangle " << t / 3 << " collapses when welded";
        for (int k = 0; k < 3; ++k) {
            // Edges are stored with their direction: triangle 0, 1, 2 adds 0-1, 1-2 and 2-0, and a
            // neighbour wound the same way adds 1-0.
            ++edges[{w[k], w[(k + 1) % 3]}];
            parent[static_cast<size_t>(find(w[k]))] = find(w[(k + 1) % 3]);
        }
    }
    for (const auto& [e, count] : edges) {
        auto back = edges.find({e.second, e.first});
        // A missing reverse counts as 0, so the rim of a hole shows up as 1 forward against 0
        // back.
        const int reverse = back == edges.end() ? 0 : back->second;
        if (count != reverse) {
            const glm::vec3 p = welded[static_cast<size_t>(e.first)],
                            q = welded[static_cast<size_t>(e.second)];
            return ::testing::AssertionFailure()
                   << "open or inconsistently wound edge (" << p.x << ", " << p.y << ", " << p.z << ") -> ("
                   << q.x << ", " << q.y << ", " << q.z << "): " << count << " forward, " << reverse
                   << " back";
        }
    }
    // Enclosed volume per shell, by the divergence theorem.
    std::map<int, double> volume;
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        const glm::dvec3 a = v[idx[t]], b = v[idx[t + 1]], c = v[idx[t + 2]];
        // Signed volume of the tetrahedron from the origin to this triangle. All three corners
        // were joined above, so the first one's root names the shell.
        volume[find(weld[idx[t]])] += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    // Written as a negated comparison so that a NaN volume fails as well.
    for (const auto& [shell, vol] : volume)
        if (!(vol > 1e-9)) {
            const glm::vec3 p = welded[static_cast<size_t>(shell)];
            return ::testing::AssertionFailure() << "shell near (" << p.x << ", " << p.y << ", " << p.z
                                                 << ") faces inwards or is flat (volume " << vol << ")";
        }
    return ::testing::AssertionSuccess();
}

// The box around one sub-mesh's vertices.
inline void SubMeshBox(const engine::Mesh& mesh, int slot, glm::vec3& lo, glm::vec3& hi) {
    // The box starts inside out, so the first vertex sets both corners. A sub-mesh without indices
    // leaves it that way.
    lo = glm::vec3(1e9f);
    hi = glm::vec3(-1e9f);
    const engine::SubMesh s = mesh.GetSubMesh(slot);
    for (uint32_t i = s.indexStart; i < s.indexStart + s.indexCount; ++i) {
        lo = glm::min(lo, mesh.vertices()[mesh.indices()[i]]);
        hi = glm::max(hi, mesh.vertices()[mesh.indices()[i]]);
    }
}

}  // namespace mesh_checks
