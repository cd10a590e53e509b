/*
 * Checks small helpers for numbers, times, arrays, transforms, masks, callbacks, scene names and
 * the clock, mainly at the edges of their input. Numeric helpers run through tables of input and
 * expected result, and the loops print the input when a row fails. Helpers that take any type with
 * the right accessors are given small local structs instead of real interface objects. Tests that
 * touch game objects, scenes or the clock override create an engine, since that is where this
 * state lives.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/ActionExtentions.h"
#include "core/ArrayExtensions.h"
#include "core/MaskExtentions.h"
#include "core/MathExtentions.h"
#include "core/OtherExtentions.h"
#include "core/SceneField.h"
#include "core/Timestamp.h"
#include "core/TransformExtensions.h"
#include "core/UIExtentions.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Delegate.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace Orrindale;
using engine::Vector2;
using engine::Vector3;

TEST(MathExtentionsTest, LoopClampWrapsIntoTheHalfOpenRange) {
    struct Case {
        int value, min, max, expected;
    };
    // The result is min plus the offset from min, modulo the length, made non-negative. For -6 in
    // [0, 5) the remainder is -1, and adding 5 gives 4. The last row needs more than int: the
    // offset from -3 is 2147483650, which leaves 4 modulo 6, so the result is 1.
    const Case cases[] = {
        {7, 0, 5, 2},
        {-1, 0, 5, 4},
        {5, 0, 5, 0},
        {0, 0, 5, 0},
        {4, 0, 5, 4},
        {-6, 0, 5, 4},
        {-5, 0, 5, 0},
        {13, 10, 12, 11},
        {9, 10, 12, 11},
        {3, 3, 3, 3},  // an empty range would loop forever: min
        {8, 5, 2, 5},  // so would a reversed one
        {std::numeric_limits<int>::min(), 0, 7, 5},
        {std::numeric_limits<int>::max(), -3, 3, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MathExtentions::LoopClamp(c.value, c.min, c.max), c.expected)
            << c.value << " in [" << c.min << ", " << c.max << ")";
}

TEST(MathExtentionsTest, LoopClampOfFloats) {
    struct Case {
        float value, min, max, expected;
    };
    const Case cases[] = {
        {370.0f, 0.0f, 360.0f, 10.0f},
        {-90.0f, 0.0f, 360.0f, 270.0f},
        {360.0f, 0.0f, 360.0f, 0.0f},
        {-180.0f, -180.0f, 180.0f, -180.0f},
        {190.0f, -180.0f, 180.0f, -170.0f},
        {2.5f, 1.0f, 1.0f, 1.0f},                     // empty range: min
        {1e30f, 0.0f, 5.0f, std::fmod(1e30f, 5.0f)},  // far away: no endless stepping
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(MathExtentions::LoopClamp(c.value, c.min, c.max), c.expected) << c.value;
    // Floats of this size lie 512 apart, so adding 3 would not change the value and a loop of
    // single steps would never end. Only the range is asserted, with the upper bound excluded.
    const float far = MathExtentions::LoopClamp(-7.25e9f, 0.0f, 3.0f);
    EXPECT_GE(far, 0.0f);
    EXPECT_LT(far, 3.0f);
}

TEST(MathExtentionsTest, RoundingGoesHalfToEven) {
    struct Case {
        float value;
        int expected;
    };
    // Ties go to the even neighbour, so 1.5 and 2.5 both give 2, while 2.4999 is simply nearer to
    // 2. Values beyond int must stop at its limits, because a plain C++ conversion of them is
    // undefined.
    const Case cases[] = {{0.5f, 0},
                          {1.5f, 2},
                          {2.5f, 2},
                          {3.5f, 4},
                          {-2.5f, -2},
                          {-0.5f, 0},
                          {2.4999f, 2},
                          {-3.7f, -4},
                          {1e20f, std::numeric_limits<int>::max()},
                          {-1e20f, std::numeric_limits<int>::min()}};
    for (const Case& c : cases) EXPECT_EQ(MathExtentions::ToInt(c.value), c.expected) << c.value;
    // NaN has no nearest integer and no side to saturate to, so it has a result of its own.
    EXPECT_EQ(MathExtentions::ToInt(std::nanf("")), 0);

    EXPECT_FLOAT_EQ(MathExtentions::Round(1.25f, 1), 1.2f);  // 12.5 -> 12
    EXPECT_FLOAT_EQ(MathExtentions::Round(1.35f, 1), 1.4f);
    EXPECT_FLOAT_EQ(MathExtentions::Round(-2.5f, 0), -2.0f);
    // Negative digits round to the left of the decimal point: 1234 is 12.34 hundreds, which
    // becomes 12 and then 1200.
    EXPECT_FLOAT_EQ(MathExtentions::Round(1234.0f, -2), 1200.0f);
    // Each coordinate is rounded on its own: 1.25 tenths become 1, 27.5 become 28 by the tie rule,
    // and -10.6 become -11.
    const Vector3 r = OtherExtentions::Round(Vector3(0.125f, 2.75f, -1.06f), 1);
    EXPECT_FLOAT_EQ(r.x, 0.1f);
    EXPECT_FLOAT_EQ(r.y, 2.8f);
    EXPECT_FLOAT_EQ(r.z, -1.1f);
}

TEST(MathExtentionsTest, ClampsCapAtMaxThenRaiseToMin) {
    // Without bounds the range is 0 to 1.
    EXPECT_FLOAT_EQ(MathExtentions::Clamp(1.5f), 1.0f);
    EXPECT_FLOAT_EQ(MathExtentions::Clamp(-0.5f), 0.0f);
    EXPECT_FLOAT_EQ(MathExtentions::Clamp(5.0f, 2.0f, 4.0f), 4.0f);
    // The order of the two steps decides this one: capping 3 at 2 gives 2, then raising it to 4
    // gives 4.
    EXPECT_FLOAT_EQ(MathExtentions::Clamp(3.0f, 4.0f, 2.0f), 4.0f);  // min > max: min wins
    EXPECT_FLOAT_EQ(MathExtentions::AbsClamp(-0.25f), 0.25f);
    EXPECT_FLOAT_EQ(MathExtentions::AbsClamp(-3.0f), 1.0f);
    // The sign is dropped before clamping, so -7 becomes 7 and is capped at 5. Clamping first
    // would have given 2.
    EXPECT_FLOAT_EQ(MathExtentions::AbsClamp(-7.0f, 2.0f, 5.0f), 5.0f);
    EXPECT_FLOAT_EQ(MathExtentions::AbsClamp(-1.0f, 2.0f, 5.0f), 2.0f);
    EXPECT_FLOAT_EQ(MathExtentions::Abs(-2.0f), 2.0f);
}

TEST(OtherExtentionsTest, ToStringTime) {
    // Minutes, seconds and hundredths: 75.5 seconds are 1 minute, 15 seconds and 50 hundredths.
    EXPECT_EQ(OtherExtentions::ToStringTime(75.5f), "01:15:50");
    // The default form works on the absolute time and shows no sign.
    EXPECT_EQ(OtherExtentions::ToStringTime(-75.5f), "01:15:50");
    EXPECT_EQ(OtherExtentions::ToStringTime(0.0f), "00:00:00");
    // Minutes are the largest unit and grow past two digits instead of carrying into hours.
    EXPECT_EQ(OtherExtentions::ToStringTime(6005.25f), "100:05:25");
    // With a custom format the third item is in milliseconds, so the same half second reads 500
    // and not 50.
    EXPECT_EQ(OtherExtentions::ToStringTime(75.5f, "{0:00}:{1:00}.{2:000}"), "01:15.500");
    // The formatted form keeps the sign of each part.
    EXPECT_EQ(OtherExtentions::ToStringTime(-75.5f, "{0:00}:{1:00}.{2:000}"), "-01:-15.-500");
    // Covers items out of order, doubled braces that print one brace, and alignment: 250 is padded
    // on the left to five characters.
    EXPECT_EQ(OtherExtentions::ToStringTime(61.25f, "{1}s {{{0}}} {2,5}|{0:D3}"), "1s {1}   250|001");
    // A malformed item is copied as it stands.
    EXPECT_EQ(OtherExtentions::ToStringTime(61.25f, "{3}-{x}-{0"), "{3}-{x}-{0");
}

TEST(OtherExtentionsTest, SetActiveShowsAndHidesTheObject) {
    engine::Engine engine;
    engine::GameObject& o = engine::GameObject::Create("o");
    struct Probe : engine::Component {};
    Probe& p = o.AddComponent<Probe>();
    // The call takes a component but switches the game object that owns it.
    OtherExtentions::SetActive(&p, false);
    EXPECT_FALSE(o.activeSelf());
    OtherExtentions::SetActive(&p, true);
    EXPECT_TRUE(o.activeSelf());
    OtherExtentions::SetActive(nullptr, false);  // nothing to do
}

TEST(ArrayExtensionsTest, GetSafeGivesTheDefaultOutsideTheArray) {
    const std::vector<int> values{4, 5, 6};
    // A typed null pointer, which selects the pointer overload and must be treated like an array
    // without elements.
    const std::vector<int>* none = nullptr;
    const int raw[] = {7, 8};
    EXPECT_EQ(ArrayExtensions::GetSafe(values, 0), 4);
    EXPECT_EQ(ArrayExtensions::GetSafe(values, 2), 6);
    EXPECT_EQ(ArrayExtensions::GetSafe(values, -1), 0);
    EXPECT_EQ(ArrayExtensions::GetSafe(values, 3), 0);
    EXPECT_EQ(ArrayExtensions::GetSafe(none, 0), 0);
    EXPECT_EQ(ArrayExtensions::GetSafe(&values, 1), 5);
    // The length of a built-in array comes from its type, so index 2 on the next line is known to
    // be outside.
    EXPECT_EQ(ArrayExtensions::GetSafe(raw, 1), 8);
    EXPECT_EQ(ArrayExtensions::GetSafe(raw, 2), 0);
    std::vector<std::string> names(2, "a");
    EXPECT_EQ(TransformExtensions::GetSafe(names, 2), "");
    EXPECT_EQ(TransformExtensions::GetSafe(names, 1), "a");
}

TEST(TransformExtensionsTest, OneCoordinateChangesAndTheOthersStay) {
    engine::Engine engine;
    engine::GameObject& parent = engine::GameObject::Create("parent");
    parent.transform().SetPosition({10, 0, 0});
    engine::GameObject& child = engine::GameObject::Create("child", &parent.transform());
    child.transform().SetLocalPosition({1, 2, 3});
    // The parent sits at x 10, so a global x of 20 is stored as a local x of 10.
    TransformExtensions::SetGlobalX(child.transform(), 20);
    EXPECT_FLOAT_EQ(child.transform().localPosition().x, 10);
    EXPECT_FLOAT_EQ(child.transform().position().y, 2);
    TransformExtensions::SetLocalZ(child.transform(), -4);
    EXPECT_EQ(child.transform().position(), Vector3(20, 2, -4));
    TransformExtensions::SetGlobalY(child.transform(), 7);
    TransformExtensions::SetLocalY(child.transform(), child.transform().localPosition().y + 1);
    TransformExtensions::SetGlobalZ(child.transform(), 0);
    // Local x 0 puts the child at the parent's x of 10. Local y was 7 and became 8, and global z
    // was set to 0, which gives (10, 8, 0).
    TransformExtensions::SetLocalX(child.transform(), 0);
    EXPECT_EQ(child.transform().position(), Vector3(10, 8, 0));

    // Offers the same point as a two-part and a three-part position. Z can only be reached through
    // the three-part accessors, and the two-part setter must leave it alone.
    struct Rect {
        Vector3 p{1, 2, 3};
        Vector2 anchoredPosition() const { return {p.x, p.y}; }
        void SetAnchoredPosition(Vector2 v) { p.x = v.x, p.y = v.y; }
        Vector3 anchoredPosition3D() const { return p; }
        void SetAnchoredPosition3D(Vector3 v) { p = v; }
    } rect;
    TransformExtensions::SetAnchoredX(rect, 5);
    TransformExtensions::SetAnchoredY(rect, 6);
    TransformExtensions::SetAnchoredZ(rect, 7);
    EXPECT_EQ(rect.p, Vector3(5, 6, 7));
}

TEST(SmallHelpersTest, MasksCallbacksAndAlpha) {
    // The shifts are unsigned because bit 31 is the sign bit of an int; the finished mask is
    // negative, and the lookup must still find that layer.
    const int mask = static_cast<int>((1u << 9) | (1u << 31));
    EXPECT_TRUE(MaskExtentions::LayerInMask(mask, 9));
    EXPECT_FALSE(MaskExtentions::LayerInMask(mask, 8));
    EXPECT_TRUE(MaskExtentions::LayerInMask(mask, 31));
    EXPECT_TRUE(MaskExtentions::LayerInMask(mask, 41));  // 41 mod 32 = 9
    EXPECT_TRUE(MaskExtentions::LayerInMask(mask, -1));  // wraps to 31

    int calls = 0;
    std::function<void()> none;
    std::function<void(int, int)> sum = [&](int a, int b) { calls += a + b; };
    // Calling an empty std::function directly throws std::bad_function_call, so the helper has to
    // test it first.
    ActionExtentions::SafeInvoke(none);
    ActionExtentions::SafeInvoke(sum, 2, 3);
    engine::Delegate<int> d;
    ActionExtentions::SafeInvoke(d, 1);
    d.AddListener("k", [&](int v) { calls += v * 100; });
    ActionExtentions::SafeInvoke(d, 1);
    engine::CallbackList<> list;
    list.AddListener("k", [&] { calls += 1000; });
    ActionExtentions::SafeInvoke(list);
    // Each kind of callback adds at its own scale, 5 from the function, 100 from the delegate and
    // 1000 from the list, so a wrong total shows which call was lost or repeated.
    EXPECT_EQ(calls, 1105);

    struct Image {
        engine::Color c{0.1f, 0.2f, 0.3f, 1.0f};
        engine::Color color() const { return c; }
        void SetColor(engine::Color v) { c = v; }
    } image;
    UIExtentions::SetAlpha(image, 0.25f);
    EXPECT_EQ(image.c, engine::Color(0.1f, 0.2f, 0.3f, 0.25f));
}

TEST(SceneFieldTest, PassesAsTheSceneName) {
    SceneField field;
    // In the object form the name comes from m_SceneName; the asset path beside it is not used for
    // it.
    field.FromJson(nlohmann::json{{"m_SceneName", "Track01"}, {"m_SceneAsset", "scenes/Track01"}});
    EXPECT_EQ(field.SceneName(), "Track01");
    // Binding the field to a string reference compiles only through its implicit conversion, which
    // LoadScene relies on further down.
    const std::string& asName = field;
    EXPECT_EQ(asName, "Track01");
    SceneField plain;
    // A bare JSON string is accepted as the name too.
    plain.FromJson(nlohmann::json("MainMenu"));
    EXPECT_EQ(plain.SceneName(), "MainMenu");

    engine::Engine engine;
    engine.RegisterScene("MainMenu", [](engine::Scene&) {});
    engine.LoadScene(plain);
    EXPECT_EQ(engine.activeScene()->name(), "MainMenu");
}

TEST(TimestampTest, UnixSecondsOfTheWallClock) {
    engine::Engine engine;  // the override is the engine's
    using namespace std::chrono;
    // The clock may pass to the next second between calls, so the value is bracketed by two
    // readings instead of compared with one.
    const std::int64_t before = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    const std::int64_t now = Timestamp::Now();
    const std::int64_t after = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
    EXPECT_GT(now, 1'600'000'000);  // seconds, not milliseconds, since 1970
    Timestamp::SetOverride(86'400);
    EXPECT_EQ(Timestamp::Now(), 86'400);
    // An empty optional ends the override; a real time is far above the 86400 set before.
    Timestamp::SetOverride(std::nullopt);
    EXPECT_GE(Timestamp::Now(), now);
}
