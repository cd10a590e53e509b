/*
 * Checks axis-aligned boxes in 3D and rectangles in 2D, which treat their borders differently.
 * Bounds is built from a centre and a full size and counts its surface as inside for points, other
 * boxes and rays. Rect is built from a corner and a size, includes its minimum edges and excludes
 * its maximum ones, and overlaps another just where they share area. Most cases are tables that
 * place a value on the border and another slightly beyond it.
 */
#include "engine/math/Bounds.h"

#include <gtest/gtest.h>

#include "engine/math/Rect.h"
#include "tests/engine/MathTestUtil.h"

using engine::Bounds;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using mathtest::Near;

namespace {

// The unit cube from (0, 0, 0) to (2, 2, 2).
const Bounds kBox(Vector3(1, 1, 1), Vector3(2, 2, 2));

TEST(MathBoundsTest, ContainsIncludesTheSurface) {
    struct Case {
        Vector3 point;
        bool inside;
    };
    const Case cases[] = {
        {{1, 1, 1}, true},    {{0, 0, 0}, true},        {{2, 2, 2}, true},        {{2, 1, 1}, true},
        {{0, 2, 0.5f}, true}, {{2.0001f, 1, 1}, false}, {{1, -0.001f, 1}, false}, {{1, 1, 3}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(kBox.Contains(c.point), c.inside) << c.point;
}

TEST(MathBoundsTest, IntersectsIncludesTouchingFaces) {
    struct Case {
        const char* name;
        Bounds other;
        bool intersects;
    };
    const Case cases[] = {
        {"inside", Bounds(Vector3(1, 1, 1), Vector3(0.5f)), true},
        {"overlapping", Bounds(Vector3(2.5f, 1, 1), Vector3(2, 2, 2)), true},
        {"touching a face", Bounds(Vector3(3, 1, 1), Vector3(2, 2, 2)), true},
        {"touching an edge", Bounds(Vector3(3, 3, 1), Vector3(2, 2, 2)), true},
        {"a hair apart", Bounds(Vector3(3.001f, 1, 1), Vector3(2, 2, 2)), false},
        {"apart on z only", Bounds(Vector3(1, 1, -2), Vector3(2, 2, 2)), false},
        {"enclosing", Bounds(Vector3(1, 1, 1), Vector3(10, 10, 10)), true},
        {"a point on the corner", Bounds(Vector3(2, 2, 2), Vector3(0.0f)), true},
    };
    // Each pair is tested both ways round because the relation is symmetric. The touching box
    // spans x from 2 to 4 and meets kBox at exactly 2; the one a hair apart starts at 2.001.
    for (const Case& c : cases) {
        EXPECT_EQ(kBox.Intersects(c.other), c.intersects) << c.name;
        EXPECT_EQ(c.other.Intersects(kBox), c.intersects) << c.name;
    }
}

TEST(MathBoundsTest, EncapsulateAndExpandGrowTheBox) {
    Bounds b(Vector3(0.0f), Vector3(0.0f));
    b.Encapsulate(Vector3(2, -1, 0));
    b.Encapsulate(Vector3(-1, 3, 1));
    EXPECT_EQ(b.Min(), Vector3(-1, -1, 0));
    EXPECT_EQ(b.Max(), Vector3(2, 3, 1));
    b.Encapsulate(Vector3(0, 0, 0.5f));  // already inside: no change
    EXPECT_EQ(b.Min(), Vector3(-1, -1, 0));
    // This box spans (4, -1, -1) to (6, 1, 1), so it moves the maximum on x and the minimum on z
    // and leaves the other sides alone.
    b.Encapsulate(Bounds(Vector3(5, 0, 0), Vector3(2, 2, 2)));
    EXPECT_EQ(b.Max(), Vector3(6, 3, 1));
    EXPECT_EQ(b.Min(), Vector3(-1, -1, -1));
    // Expand adds to the full size, half on each side: (7, 4, 2) becomes (9, 6, 4), and the
    // minimum moves out by 1 on each axis.
    b.Expand(2.0f);
    EXPECT_EQ(b.Size(), Vector3(9, 6, 4));
    b.Expand(Vector3(0, 0, 2));
    EXPECT_EQ(b.Min(), Vector3(-2, -2, -3));
    EXPECT_EQ(Bounds::FromMinMax(Vector3(1, 2, 3), Vector3(3, 6, 9)),
              Bounds(Vector3(2, 4, 6), Vector3(2, 4, 6)));
}

TEST(MathBoundsTest, ClosestPointAndSqrDistance) {
    EXPECT_EQ(kBox.ClosestPoint(Vector3(0.5f, 1.5f, 1)), Vector3(0.5f, 1.5f, 1));
    EXPECT_EQ(kBox.ClosestPoint(Vector3(5, 1, -3)), Vector3(2, 1, 0));
    // The nearest point is (2, 1, 0), so the squared distance is 3² + 0² + 3² = 18. A point inside
    // is its own nearest point and gives 0.
    EXPECT_FLOAT_EQ(kBox.SqrDistance(Vector3(5, 1, -3)), 18.0f);
    EXPECT_FLOAT_EQ(kBox.SqrDistance(Vector3(1, 1, 1)), 0.0f);
    EXPECT_FLOAT_EQ(kBox.SqrDistance(Vector3(3, 3, 3)), 3.0f);
}

TEST(MathBoundsTest, IntersectRayCases) {
    struct Case {
        const char* name;
        Vector3 origin, direction;
        bool hit;
        float distance;
    };
    const Case cases[] = {
        {"straight in", {-3, 1, 1}, {1, 0, 0}, true, 3.0f},
        {"unnormalised direction", {-3, 1, 1}, {10, 0, 0}, true, 3.0f},
        {"diagonal", {-1, -1, 1}, {1, 1, 0}, true, 1.41421356f},
        {"from inside", {1, 1, 1}, {0, 0, -1}, true, 0.0f},
        {"pointing away", {-3, 1, 1}, {-1, 0, 0}, false, 0.0f},
        {"passing beside", {-3, 3, 1}, {1, 0, 0}, false, 0.0f},
        {"grazing a face", {-3, 2, 1}, {1, 0, 0}, true, 3.0f},
        {"zero direction", {-3, 1, 1}, {0, 0, 0}, false, 0.0f},
        {"from behind the face it leaves", {2, 1, 1}, {1, 0, 0}, true, 0.0f},
    };
    for (const Case& c : cases) {
        // Expected hits are at 0 or more, so starting from -1 exposes a hit that forgets to write
        // the distance.
        float distance = -1.0f;
        EXPECT_EQ(kBox.IntersectRay(c.origin, c.direction, distance), c.hit) << c.name;
        // The distance is in world units, not multiples of the direction: a direction of length 10
        // still gives 3, and the diagonal ray enters after √2. Starting inside gives 0. For a miss
        // the value is not checked.
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-5f) << c.name;
        }
    }
}

// With half-open edges, a point on the border between two adjoining rectangles belongs to just one
// of them.
TEST(MathRectTest, ContainsIncludesMinAndExcludesMax) {
    // The arguments are x, y, width and height, so the far corner is (40, 60).
    const Rect r(10, 20, 30, 40);
    struct Case {
        Vector2 point;
        bool inside;
    };
    const Case cases[] = {
        {{10, 20}, true},  {{39.99f, 59.99f}, true}, {{40, 30}, false},
        {{20, 60}, false}, {{9.99f, 30}, false},     {{25, 40}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(r.Contains(c.point), c.inside) << c.point;
    EXPECT_EQ(r.Max(), Vector2(40, 60));
    EXPECT_EQ(r.Center(), Vector2(25, 40));
    EXPECT_EQ(Rect::MinMaxRect(10, 20, 40, 60), r);
}

TEST(MathRectTest, OverlapsNeedsSharedArea) {
    const Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.Overlaps(Rect(5, 5, 10, 10)));
    EXPECT_TRUE(r.Overlaps(Rect(2, 2, 1, 1)));
    EXPECT_FALSE(r.Overlaps(Rect(10, 0, 5, 5)));  // shares only an edge
    // The x ranges overlap, but y starts at 12, above the top at 10; both axes have to overlap.
    EXPECT_FALSE(r.Overlaps(Rect(-5, 12, 30, 5)));
    EXPECT_TRUE(Rect(5, 5, 10, 10).Overlaps(r));
}

}  // namespace
