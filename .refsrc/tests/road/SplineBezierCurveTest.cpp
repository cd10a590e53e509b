/*
 * Checks the spline component as a thin front for a shared curve asset. An engine is created
 * before any object, and the component is then queried first without an asset and later with a
 * straight one of known length. The last step clones the object to see whether the asset is
 * shared.
 */
#include "road/spline/BezierCurve.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using engine::Vector3;
using Orrindale::Kestova::Spline::BezierCurve;

namespace {

// Rows come in threes: a knot, its incoming handle, its outgoing handle. As (a, b, c) reads back
// as (-a, c, -b), the knots land at z 0 and 3 with inner handles at 1 and 2. Evenly spaced handles
// make the 3 samples exactly 1 m each.
std::shared_ptr<const Orrindale::Kestova::Data::BezierCurve> StraightAsset() {
    auto asset = std::make_shared<Orrindale::Kestova::Data::BezierCurve>();
    EXPECT_TRUE(asset->LoadFromAsset("0,0,0\n0,1,0\n0,-1,0\n0,-3,0\n0,-2,0\n0,-4,0\n", 3));
    return asset;
}

}  // namespace

TEST(SplineBezierCurve, WithoutAnAssetItIsEmpty) {
    engine::Engine engine;
    BezierCurve& spline = engine::GameObject::Create("lane").AddComponent<BezierCurve>();
    EXPECT_EQ(spline.Count(), 0);
    EXPECT_EQ(spline.Length(), 0.0f);
    EXPECT_EQ(spline.GetSegment(0), nullptr);
    EXPECT_EQ(spline.GetSegmentPoint(0, true), Vector3(-std::numeric_limits<float>::infinity()));
}

// Answers in the curve's local frame, whatever the object's transform; clones share the asset.
TEST(SplineBezierCurve, ForwardsToItsAssetInLocalCoordinates) {
    engine::Engine engine;
    engine::GameObject& object = engine::GameObject::Create("block");
    object.transform().SetPosition(Vector3(100, 5, -40));
    BezierCurve& spline = object.AddComponent<BezierCurve>();
    spline.curve = StraightAsset();
    EXPECT_EQ(spline.Count(), 3);
    EXPECT_NEAR(spline.Length(), 3.0f, 1e-6f);
    ASSERT_NE(spline.GetSegment(2), nullptr);
    // Indices start at 0 but segment numbers at 1, so index 2 holds number 3.
    EXPECT_EQ(spline.GetSegment(2)->number, 3);
    EXPECT_EQ(spline.GetSegment(3), nullptr);
    EXPECT_EQ(spline.GetSegmentPoint(0, true), Vector3(0, 0, 0));
    EXPECT_EQ(spline.GetSegmentPoint(2, false), Vector3(0, 0, 3));

    BezierCurve* copy = engine.Instantiate(object).GetComponent<BezierCurve>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->curve.get(), spline.curve.get());
}
