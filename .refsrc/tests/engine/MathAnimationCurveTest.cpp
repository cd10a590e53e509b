/*
 * Checks curves made of time-sorted keys that are joined by cubic Hermite segments. Evaluate first
 * brings the time into the key range through the pre or post wrap mode, then interpolates between
 * the two neighbouring keys from their values and facing tangents. The cases compare this with
 * hand-computed numbers and go on to key editing, tangent smoothing and the factories. The last
 * group covers JSON, where full key objects, compact pairs and a bare key list lead to the same
 * kind of curve and malformed data throws.
 */
#include "engine/math/AnimationCurve.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

using engine::AnimationCurve;
using engine::Keyframe;
using nlohmann::json;

namespace {

// Keys (0, 0) leaving with slope 1 and (2, 4) arriving with slope 2. The one cubic with those
// values and slopes is p(t) = -t³/4 + t² + t, which gives the expected values below.
AnimationCurve SlopedCurve() {
    // Keyframe takes time, value, in tangent and out tangent. The first in tangent and the last
    // out tangent face away from the segment, so their zeros do not affect its shape.
    return AnimationCurve({Keyframe(0, 0, 0, 1), Keyframe(2, 4, 2, 0)});
}

float Cubic(float t) {
    return -0.25f * t * t * t + t * t + t;
}

TEST(MathAnimationCurveTest, HermiteMatchesTheCubicThroughTheKeys) {
    const AnimationCurve curve = SlopedCurve();
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f, 1.5f, 1.9f, 2.0f})
        EXPECT_NEAR(curve.Evaluate(t), Cubic(t), 1e-5f) << t;
    // Fixed numbers back up the helper: at 0.5 the cubic is -0.03125 + 0.25 + 0.5 = 0.71875.
    EXPECT_NEAR(curve.Evaluate(0.5f), 0.71875f, 1e-6f);
    EXPECT_NEAR(curve.Evaluate(1.5f), 2.90625f, 1e-6f);
}

TEST(MathAnimationCurveTest, FlatTangentsGiveSmoothStepPerSegment) {
    // Three keys with zero tangents: each segment is value lerped by 3s² - 2s³.
    const AnimationCurve curve({Keyframe(0, 0), Keyframe(1, 1), Keyframe(3, 0)});
    // A quarter into a segment the weight is 3/16 - 2/64 = 0.15625. The second segment runs from 1
    // to 3, so time 1.5 is also a quarter in, but there the value falls from 1.
    EXPECT_NEAR(curve.Evaluate(0.25f), 0.15625f, 1e-6f);
    EXPECT_NEAR(curve.Evaluate(1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(curve.Evaluate(2.0f), 0.5f, 1e-6f);
    EXPECT_NEAR(curve.Evaluate(1.5f), 1.0f - 0.15625f, 1e-6f);
}

TEST(MathAnimationCurveTest, EmptyAndSingleKeyCurves) {
    EXPECT_EQ(AnimationCurve().Evaluate(3.0f), 0.0f);
    // With one key there is no segment, so its tangents of 5 must not tilt the result on either
    // side.
    const AnimationCurve single({Keyframe(2, 7, 5, 5)});
    for (float t : {-10.0f, 2.0f, 100.0f}) EXPECT_EQ(single.Evaluate(t), 7.0f);
}

TEST(MathAnimationCurveTest, WrapModesOutsideTheKeys) {
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_FLOAT_EQ(curve.Evaluate(-1.0f), 0.0f);  // clamp by default
    EXPECT_FLOAT_EQ(curve.Evaluate(5.0f), 4.0f);

    curve.SetPostWrapMode(AnimationCurve::WrapMode::Loop);
    curve.SetPreWrapMode(AnimationCurve::WrapMode::Loop);
    // The keys span 2 units, so 3 wraps to 1 (value 2), -0.5 to 1.5 (value 3) and 4.5 to 0.5
    // (value 1).
    EXPECT_FLOAT_EQ(curve.Evaluate(3.0f), 2.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(-0.5f), 3.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(4.5f), 1.0f);

    curve.SetPostWrapMode(AnimationCurve::WrapMode::PingPong);
    // PingPong runs every second pass backwards. Time 3 mirrors to 1, where Loop gives the same
    // value, so 3.5 is the telling case: it mirrors to 0.5 and gives 1, while Loop would give 3.
    EXPECT_FLOAT_EQ(curve.Evaluate(3.0f), 2.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(3.5f), 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(4.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(5.0f), 2.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(-0.5f), 3.0f);  // the pre side still loops

    // Loop on a curve that does not start at 0.
    AnimationCurve shifted = AnimationCurve::Linear(10, 0, 12, 4);
    shifted.SetPostWrapMode(AnimationCurve::WrapMode::Loop);
    // Wrapping is relative to the first key: 13 lies 3 past 10, which leaves 1 after one period of
    // 2, so time 11 and value 2.
    EXPECT_FLOAT_EQ(shifted.Evaluate(13.0f), 2.0f);
}

TEST(MathAnimationCurveTest, NonFiniteInputsDoNotBreakEvaluation) {
    AnimationCurve curve = AnimationCurve::Linear(0, 1, 1, 2);
    curve.SetPostWrapMode(AnimationCurve::WrapMode::Loop);
    const float inf = std::numeric_limits<float>::infinity();
    // NaN and infinity have no usable remainder for looping, so the first key's value stands in.
    // Positive infinity therefore gives 1 here, not the last value 2.
    EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 1.0f);
    EXPECT_EQ(curve.Evaluate(inf), 1.0f);
    EXPECT_EQ(curve.Evaluate(-inf), 1.0f);
    // An infinite tangent makes the segment a step holding the earlier key.
    const AnimationCurve stepped({Keyframe(0, 1, 0, inf), Keyframe(1, 5, 0, 0), Keyframe(2, 3, inf, 0)});
    EXPECT_EQ(stepped.Evaluate(0.5f), 1.0f);
    // A step ends exactly at the next key: time 1 already reads that key's own value, and 1.99
    // still holds it.
    EXPECT_EQ(stepped.Evaluate(1.0f), 5.0f);
    EXPECT_EQ(stepped.Evaluate(1.99f), 5.0f);
    EXPECT_EQ(stepped.Evaluate(2.0f), 3.0f);
}

TEST(MathAnimationCurveTest, FactoriesBuildTheirShapes) {
    const AnimationCurve linear = AnimationCurve::Linear(1, 2, 3, 6);
    for (float t : {1.0f, 1.5f, 2.0f, 2.75f, 3.0f}) EXPECT_NEAR(linear.Evaluate(t), 2.0f * t, 1e-5f) << t;
    // Equal start and end times would put two keys at one time, so just the first is kept and its
    // value 5 holds everywhere.
    EXPECT_EQ(AnimationCurve::Linear(1, 5, 1, 7).Length(), 1);
    EXPECT_EQ(AnimationCurve::Linear(1, 5, 1, 7).Evaluate(9), 5.0f);

    const AnimationCurve constant = AnimationCurve::Constant(0, 4, 2.5f);
    for (float t : {-1.0f, 0.0f, 1.7f, 4.0f, 8.0f}) EXPECT_EQ(constant.Evaluate(t), 2.5f);

    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 10, 2, 20);
    EXPECT_NEAR(ease.Evaluate(1.0f), 15.0f, 1e-5f);
    // Time 0.5 is a quarter of the way from 0 to 2, so the smoothstep weight 0.15625 applies to
    // the rise of 10.
    EXPECT_NEAR(ease.Evaluate(0.5f), 10.0f + 10.0f * 0.15625f, 1e-5f);
    EXPECT_NEAR(ease.Evaluate(1.5f), 20.0f - 10.0f * 0.15625f, 1e-5f);
}

TEST(MathAnimationCurveTest, KeysStaySortedAndDuplicatesAreRefused) {
    AnimationCurve curve({Keyframe(2, 1), Keyframe(0, 5), Keyframe(1, 3)});
    ASSERT_EQ(curve.Length(), 3);
    EXPECT_EQ(curve[0].time, 0.0f);
    EXPECT_EQ(curve[2].time, 2.0f);
    // AddKey returns the index where the key landed after sorting: 0.5 goes between 0 and 1 at
    // index 1. A time that is already taken gives -1 and leaves the curve as it was.
    EXPECT_EQ(curve.AddKey(Keyframe(0.5f, 9)), 1);
    EXPECT_EQ(curve.AddKey(Keyframe(5.0f, 9)), 4);
    EXPECT_EQ(curve.AddKey(Keyframe(-1.0f, 9)), 0);
    EXPECT_EQ(curve.AddKey(1.0f, 100.0f), -1);
    EXPECT_EQ(curve.Length(), 6);
    // Index 0 is now the key at -1, so removing it makes time 0 the first again. Index 42 is out
    // of range and changes nothing, hence 5 keys and not 4.
    curve.RemoveKey(0);
    curve.RemoveKey(42);
    EXPECT_EQ(curve.Length(), 5);
    EXPECT_EQ(curve[0].time, 0.0f);
    for (int i = 1; i < curve.Length(); ++i) EXPECT_LT(curve[i - 1].time, curve[i].time);
}

TEST(MathAnimationCurveTest, SmoothTangentsBlendsNeighbourSlopes) {
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 2, 2);
    // Incoming slope (3 - 0) / 1 = 3, outgoing (2 - 3) / 1 = -1: smooth tangents are their average.
    ASSERT_EQ(curve.AddKey(1.0f, 3.0f), 1);
    EXPECT_FLOAT_EQ(curve[1].inTangent, 1.0f);
    EXPECT_FLOAT_EQ(curve[1].outTangent, 1.0f);
    // The weight slides between the two slopes: -1 takes the incoming 3, +1 the outgoing -1, and 0
    // their average.
    curve.SmoothTangents(1, -1.0f);
    EXPECT_FLOAT_EQ(curve[1].outTangent, 3.0f);
    curve.SmoothTangents(1, 1.0f);
    EXPECT_FLOAT_EQ(curve[1].inTangent, -1.0f);
    // An end key has a single neighbour, so its tangent is the slope of that one segment, (3 - 0)
    // / 1.
    curve.SmoothTangents(0, 0.0f);
    EXPECT_FLOAT_EQ(curve[0].outTangent, 3.0f);
    curve.SmoothTangents(7, 0.0f);  // ignored
    EXPECT_EQ(curve.Length(), 3);
}

TEST(MathAnimationCurveTest, LoadsKeyObjectsAndWrapModes) {
    const json data = json::parse(R"({
        "keys": [{"time": 2, "value": 4, "inTangent": 2},
                 {"time": 0, "value": 0, "outTangent": 1}],
        "preWrapMode": "PingPong", "postWrapMode": "Loop"})");
    // The keys come in reverse time order and each names just the tangent facing the other, which
    // is enough to rebuild the sloped curve.
    const AnimationCurve curve = data.get<AnimationCurve>();
    EXPECT_EQ(curve.PreWrapMode(), AnimationCurve::WrapMode::PingPong);
    EXPECT_EQ(curve.PostWrapMode(), AnimationCurve::WrapMode::Loop);
    EXPECT_NEAR(curve.Evaluate(0.5f), Cubic(0.5f), 1e-5f);
    EXPECT_NEAR(curve.Evaluate(2.5f), Cubic(0.5f), 1e-5f);
    // The bare key list is the same curve with the default (clamping) wrap modes.
    const AnimationCurve bare = AnimationCurve::FromJson(data["keys"]);
    EXPECT_EQ(bare.Keys(), curve.Keys());
    EXPECT_EQ(bare.PostWrapMode(), AnimationCurve::WrapMode::Clamp);
    EXPECT_FLOAT_EQ(bare.Evaluate(2.5f), 4.0f);
}

TEST(MathAnimationCurveTest, CompactPairsAreJoinedByStraightLines) {
    // Slopes have to be taken after sorting: the keys become (0, 0), (1, 2), (3, 0) with slopes 2
    // and -1. In the listed order the first pair would meet (3, 0) and start out flat.
    const AnimationCurve curve = AnimationCurve::FromJson(json::parse("[[0, 0], [3, 0], [1, 2]]"));
    ASSERT_EQ(curve.Length(), 3);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 2.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(2.0f), 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(2.5f), 0.5f);
    // A pair next to a full key follows that key's position but not its tangents.
    const AnimationCurve mixed = AnimationCurve::FromJson(
        json::parse(R"([[0, 0], {"time": 1, "value": 1, "inTangent": 1, "outTangent": 0}])"));
    EXPECT_FLOAT_EQ(mixed[0].outTangent, 1.0f);
    EXPECT_FLOAT_EQ(mixed[1].outTangent, 0.0f);
    EXPECT_FLOAT_EQ(mixed.Evaluate(0.5f), 0.5f);
}

TEST(MathAnimationCurveTest, SavesAndLoadsTheSameCurve) {
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve curve(
        {Keyframe(0, 0.1f, 0, inf), Keyframe(0.3f, 2, -inf, 1.25f), Keyframe(1, -3, 0.7f, 0)});
    curve.SetPostWrapMode(AnimationCurve::WrapMode::PingPong);
    // The JSON library keeps object members sorted by name, so "value" comes last in a key and the
    // search below can include the closing brace. JSON has no literal for infinity, so such
    // tangents are written as strings.
    const json saved = curve.ToJson();
    EXPECT_EQ(AnimationCurve::FromJson(json::parse(saved.dump())), curve);
    // Floats are written in their shortest form, not as the nearest double's 0.10000000149011612.
    EXPECT_NE(saved.dump().find("\"value\":0.1}"), std::string::npos) << saved.dump();
    EXPECT_EQ(saved.dump().find("0.1000000"), std::string::npos) << saved.dump();
    EXPECT_NE(saved.dump().find("\"outTangent\":\"Infinity\""), std::string::npos) << saved.dump();
    json viaAdl = curve;
    EXPECT_EQ(viaAdl, saved);
}

TEST(MathAnimationCurveTest, RejectsMalformedJson) {
    const char* cases[] = {
        R"({"keys": 5})",
        R"({"keyz": []})",
        R"([{"time": 1}])",
        R"([{"value": 1}])",
        R"([{"time": "one", "value": 1}])",
        R"([{"time": 0, "value": 1, "inTangent": "steep"}])",
        R"([[1, 2, 3]])",
        R"([7])",
        R"({"keys": [], "postWrapMode": "Bounce"})",
        R"("curve")",
        R"([[0, 1e300]])",
    };
    // Every text is well-formed JSON, so parse succeeds and the exception has to come from
    // FromJson. The last one, 1e300, fits a double but not a float.
    for (const char* text : cases)
        EXPECT_THROW(AnimationCurve::FromJson(json::parse(text)), std::invalid_argument) << text;
    try {
        AnimationCurve::FromJson(json::parse(R"([[0, 0], {"time": 1}])"));
        FAIL();
    } catch (const std::invalid_argument& error) {
        // The key number in the message counts from 0, so the second entry is key 1.
        EXPECT_STREQ(error.what(), "AnimationCurve: key 1 has no \"value\"");
    }
}

}  // namespace
