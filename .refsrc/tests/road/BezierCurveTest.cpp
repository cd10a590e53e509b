/*
 * Checks how a Bezier curve is imported from text, sampled into a polyline and stored as JSON.
 * Three text lines make an anchor with its two handles; each pair of neighbouring anchors is then
 * sampled in as many steps as the smoothness says, and the steps become segments with length,
 * direction and normal. The import tests cover that path, its tolerance for odd formatting and the
 * rule that a failed call leaves the curve as it was. The asset tests cover the JSON side, where
 * stored tables are read back as they stand and bad values are refused with a message that names
 * the place.
 */
#include "road/data/BezierCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <locale>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

using engine::Vector3;
using Orrindale::Kestova::Data::BezierCurve;
using Orrindale::Kestova::Data::BezierPoint;
using Orrindale::Kestova::Data::Segment;

namespace {

// Binary mode keeps line ends as they are on disk, which the byte-for-byte JSON comparison needs.
// The check is an EXPECT because a fatal ASSERT can't be used in a function that returns a value;
// a missing file therefore yields an empty string and the test goes on.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << path;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::filesystem::path DataPath(const char* name) {
    return std::filesystem::path(KESTOVA_TEST_DATA_DIR) / name;
}

// Compares each component by itself, so a failure shows which axis is off.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Two anchors 8 m apart along the game's +z, handles on the line between them. In the export's
// frame the game's +z is the export's -y.
const char* kStraightText =
    "0,0,0\n"
    "0,2,0\n"
    "0,-2,0\n"
    "0,-8,0\n"
    "0,-6,0\n"
    "0,-10,0\n";

// Adds in table order, starting from zero, so the result can be compared with Length() exactly and
// not just within a tolerance.
float SumOfLengths(const BezierCurve& curve) {
    float sum = 0.0f;
    for (const Segment& s : curve.Segments()) sum += s.length;
    return sum;
}

}  // namespace

// The import maps (x, y, z) to (-x, z, -y), so 1,2,3 becomes (-1, 3, -2). The three lines of an
// anchor are the control point, the left handle and the right handle, in that order. A single
// anchor gives one point but no segment, hence zero count and length.
TEST(BezierCurveImport, OneAnchorIsMappedFromTheExportFrame) {
    BezierCurve curve;
    ASSERT_TRUE(curve.LoadFromAsset("1,2,3\n4,5,6\n7,8,9\n", 4));
    ASSERT_EQ(curve.BezierPoints().size(), 1u);
    EXPECT_EQ(curve.BezierPoints()[0].controlPoint, Vector3(-1, 3, -2));
    EXPECT_EQ(curve.BezierPoints()[0].leftHandler, Vector3(-4, 6, -5));
    EXPECT_EQ(curve.BezierPoints()[0].rightHandler, Vector3(-7, 9, -8));
    ASSERT_EQ(curve.Points().size(), 1u);
    EXPECT_EQ(curve.Points()[0], Vector3(-1, 3, -2));
    EXPECT_EQ(curve.Count(), 0);
    EXPECT_EQ(curve.Length(), 0.0f);
    EXPECT_EQ(curve.GetSegment(0), nullptr);
}

TEST(BezierCurveImport, StraightLineSamplesIntoEqualSegments) {
    BezierCurve curve;
    // Two anchors at smoothness 4 give 1 x 4 + 1 = 5 points. Along z the cubic runs through the
    // controls 0, 2, 6 and 8: anchor, its right handle, the next anchor's left handle, next
    // anchor. The samples are 0, 1.8125, 4, 6.1875 and 8.
    ASSERT_TRUE(curve.LoadFromAsset(kStraightText, 4));
    ASSERT_EQ(curve.Points().size(), 5u);
    ASSERT_EQ(curve.Count(), 4);
    EXPECT_NEAR(curve.Length(), 8.0f, 1e-5f);
    EXPECT_EQ(curve.Smoothness(), 4);
    for (int i = 0; i < 4; ++i) {
        const Segment* s = curve.GetSegment(i);
        ASSERT_NE(s, nullptr);
        // Segment numbers count from 1, while GetSegment and the point indices count from 0.
        EXPECT_EQ(s->number, i + 1);
        EXPECT_EQ(s->startPointIndex, i);
        EXPECT_EQ(s->endPointIndex, i + 1);
        // Handles off the thirds space the samples unevenly, but every step points the same way.
        ExpectNear(s->direction / s->length, {0, 0, 1});
        // The direction isn't a unit vector: it spans the whole segment, which is why it is
        // divided by the length above.
        EXPECT_NEAR(glm::length(s->direction), s->length, 1e-6f);
        ExpectNear(s->center, (curve.GetPoint(i) + curve.GetPoint(i + 1)) * 0.5f);
        // Travelling along +z, the right-hand side is +x.
        ExpectNear(s->normal, {1, 0, 0});
        // The flag picks the end of the segment: true for its start point, false for its end
        // point.
        EXPECT_EQ(curve.GetSegmentPoint(i, true), curve.GetPoint(i));
        EXPECT_EQ(curve.GetSegmentPoint(i, false), curve.GetPoint(i + 1));
    }
    // The last sample of a pair is the next anchor itself, exactly.
    EXPECT_EQ(curve.Points().back(), Vector3(0, 0, 8));
}

// With one step per pair no sample falls between the anchors, so the handles have no effect and
// three anchors give two segments.
TEST(BezierCurveImport, SmoothnessOneJoinsAnchorToAnchor) {
    BezierCurve curve;
    ASSERT_TRUE(curve.LoadFromAsset(ReadFile(DataPath("ramp_s.txt")), 1));
    ASSERT_EQ(curve.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(curve.GetSegmentPoint(i, true), curve.BezierPoints()[i].controlPoint);
        EXPECT_EQ(curve.GetSegmentPoint(i, false), curve.BezierPoints()[i + 1].controlPoint);
    }
}

TEST(BezierCurveImport, NormalKeepsTheRiseAndIsZeroForADegenerateSegment) {
    // Game points (0,0,0) -> (0,3,4): a rising segment of length 5. Then a repeated anchor.
    BezierCurve curve;
    ASSERT_TRUE(
        curve.LoadFromAsset("0,0,0\n0,0,0\n0,0,0\n"
                            "0,-4,3\n0,-4,3\n0,-4,3\n"
                            "0,-4,3\n0,-4,3\n0,-4,3\n",
                            1));
    ASSERT_EQ(curve.Count(), 2);
    // The normal turns the direction to the right in plan but keeps its y part: (0, 3, 4) becomes
    // (4, 3, 0) / 5 = (0.8, 0.6, 0). It has unit length but is not perpendicular to a rising
    // segment.
    ExpectNear(curve.GetSegment(0)->normal, {0.8f, 0.6f, 0.0f});
    EXPECT_NEAR(curve.GetSegment(0)->length, 5.0f, 1e-6f);
    EXPECT_EQ(curve.GetSegment(1)->length, 0.0f);
    // Dividing by the zero length would give NaN here, so a repeated anchor has to get a zero
    // normal.
    EXPECT_EQ(curve.GetSegment(1)->normal, Vector3(0.0f));
    EXPECT_FALSE(std::isnan(curve.Length()));
}

// This curve has points 0 to 4 and segments 0 to 3. Outside those ranges, point queries return a
// vector of minus infinity and GetSegment returns null. Callers have to test for both. Infinity
// equals itself, unlike NaN, so the marker can be compared directly.
TEST(BezierCurveImport, QueriesOutsideTheTablesAreSafe) {
    BezierCurve curve;
    ASSERT_TRUE(curve.LoadFromAsset(kStraightText, 4));
    const Vector3 none(-std::numeric_limits<float>::infinity());
    EXPECT_EQ(curve.GetPoint(-1), none);
    EXPECT_EQ(curve.GetPoint(5), none);
    EXPECT_EQ(curve.GetSegment(-1), nullptr);
    EXPECT_EQ(curve.GetSegment(curve.Count()), nullptr);
    EXPECT_EQ(curve.GetSegmentPoint(curve.Count(), true), none);
    EXPECT_EQ(curve.GetSegmentPoint(-1, false), none);

    BezierCurve empty;
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_EQ(empty.Length(), 0.0f);
    EXPECT_EQ(empty.GetPoint(0), none);
}

// Applying a smoothness rebuilds points, segments, count and length from the kept anchors. Doing
// it twice with the same value must therefore give the same tables: three anchors at 10 steps make
// 2 x 10 + 1 = 21 points and 20 segments, not 40.
TEST(BezierCurveImport, ReapplyingSmoothnessDoesNotAccumulateLength) {
    BezierCurve curve;
    ASSERT_TRUE(curve.LoadFromAsset(ReadFile(DataPath("ramp_s.txt")), 3));
    const float atThree = curve.Length();
    ASSERT_TRUE(curve.ApplySmoothness(10));
    ASSERT_TRUE(curve.ApplySmoothness(10));
    EXPECT_EQ(curve.Points().size(), 21u);
    EXPECT_EQ(curve.Count(), 20);
    EXPECT_EQ(curve.Length(), SumOfLengths(curve));
    EXPECT_EQ(curve.Segments().back().number, 20);
    // A finer polyline of the same curve is a little longer, never a multiple.
    EXPECT_GT(curve.Length(), atThree);
    EXPECT_LT(curve.Length(), atThree * 1.01f);
}

TEST(BezierCurveImport, CubicPointClampsItsParameter) {
    const Vector3 p0(0, 0, 0), p1(1, 2, 0), p2(3, 2, 0), p3(4, 0, 0);
    EXPECT_EQ(BezierCurve::GetCubicPoint(p0, p1, p2, p3, -1.0f), p0);
    EXPECT_EQ(BezierCurve::GetCubicPoint(p0, p1, p2, p3, 2.0f), p3);
    // At the middle the weights are 1, 3, 3 and 1 eighths: x = (0 + 3 + 9 + 4) / 8 = 2 and y = (0
    // + 6 + 6 + 0) / 8 = 1.5.
    ExpectNear(BezierCurve::GetCubicPoint(p0, p1, p2, p3, 0.5f), {2.0f, 1.5f, 0.0f});
}

// The export as written on other machines: CRLF line ends, padding, signs, exponents, extra
// columns, and a last line without its line feed.
TEST(BezierCurveImport, ToleratesTheUsualVariationsOfTheExport) {
    BezierCurve reference;
    ASSERT_TRUE(reference.LoadFromAsset(kStraightText, 4));
    // In the second variant -8e0 and -0.6E1 are just -8 and -6. Columns after the third are
    // dropped. In the last variant, trailing blanks without a line feed don't count as a line; an
    // empty line closed by its own line feed is an error, as the next test shows.
    const char* variants[] = {
        "0,0,0\r\n0,2,0\r\n0,-2,0\r\n0,-8,0\r\n0,-6,0\r\n0,-10,0\r\n",
        " 0 , 0 ,\t0\n+0,2.0,0\n0,-2,0\n0,-8e0,0\n0,-0.6E1,0\n0,-10,0\n",
        "0,0,0,1\n0,2,0,1\n0,-2,0,1\n0,-8,0,1\n0,-6,0,1\n0,-10,0,1\n",
        "0,0,0\n0,2,0\n0,-2,0\n0,-8,0\n0,-6,0\n0,-10,0",
        "0,0,0\n0,2,0\n0,-2,0\n0,-8,0\n0,-6,0\n0,-10,0\n  ",
    };
    for (const char* text : variants) {
        BezierCurve curve;
        ASSERT_TRUE(curve.LoadFromAsset(text, 4)) << text;
        // Equality is exact: a different spelling of a number must lead to the very same floats,
        // and so to the same segments.
        EXPECT_EQ(curve.BezierPoints(), reference.BezierPoints()) << text;
        EXPECT_EQ(curve.Segments(), reference.Segments()) << text;
    }
}

// A bad export must not leave a half-imported curve behind: the previous content stays.
TEST(BezierCurveImport, MalformedTextFailsAndKeepsTheCurve) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Line numbers in the messages count from 1. A fourth column is ignored but still has to be a
    // number, so "w" there fails. Not every text that looks numeric passes: nan is refused, and so
    // is 1e39, which is too large for a float.
    const Case cases[] = {
        {"0,0,0\n0,x,0\n0,0,0\n", "Bezier text line 2: \"x\" is not a number"},
        {"0,0,0\n\n0,0,0\n", "Bezier text line 2: \"\" is not a number"},
        {"0,,0\n0,0,0\n0,0,0\n", "Bezier text line 1: \"\" is not a number"},
        {"0,0,0,w\n0,0,0\n0,0,0\n", "Bezier text line 1: \"w\" is not a number"},
        {"0,0,0\n0,0,0\n0,0,0\n\n", "Bezier text line 4: \"\" is not a number"},
        {"0,0,0\n0,0\n0,0,0\n", "Bezier text line 2: expected three numbers, found 2"},
        {"0,0,0\n0,0,nan\n0,0,0\n", "Bezier text line 2: \"nan\" is not a number"},
        {"0,0,0\n0,0,1e39\n0,0,0\n", "Bezier text line 2: \"1e39\" is not a number"},
        {"0,0,0\n0,0,0\n0,0,0\n1,1,1\n",
         "Bezier text ends inside an anchor: 4 lines is not a multiple of three"},
        {"0,0,0\n0,0,0\n", "Bezier text ends inside an anchor: 2 lines is not a multiple of three"},
        {"", "Bezier text holds no anchor"},
    };
    for (const Case& c : cases) {
        BezierCurve curve;
        // Each case starts from a freshly loaded curve, so one case can't hide damage done by
        // another.
        ASSERT_TRUE(curve.LoadFromAsset(kStraightText, 4));
        const std::vector<Segment> before = curve.Segments();
        // Started after the good import, so it holds only what the failing one reports.
        engine::LogCapture capture;
        EXPECT_FALSE(curve.LoadFromAsset(c.text, 4)) << c.text;
        EXPECT_TRUE(capture.Contains(engine::LogType::Error, c.error)) << c.text;
        EXPECT_EQ(curve.BezierPoints().size(), 2u) << c.text;
        EXPECT_EQ(curve.Segments(), before) << c.text;
        EXPECT_NEAR(curve.Length(), 8.0f, 1e-5f) << c.text;
    }
}

TEST(BezierCurveImport, MissingResourceAndZeroSmoothnessChangeNothing) {
    BezierCurve curve;
    ASSERT_TRUE(curve.LoadFromAsset(kStraightText, 4));
    engine::LogCapture capture;
    EXPECT_FALSE(curve.LoadFromAsset(std::nullopt, 4));
    // A missing resource gives false without a message, unlike malformed text. This has to be
    // checked before the next calls, which do log an error.
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_FALSE(curve.ApplySmoothness(0));
    EXPECT_FALSE(curve.LoadFromAsset(kStraightText, 0));
    EXPECT_TRUE(capture.Contains(engine::LogType::Error, "Curve smoothness must be between 1 and 255"));
    EXPECT_EQ(curve.Count(), 4);
    EXPECT_EQ(curve.Smoothness(), 4);
}

namespace {
// Swaps the roles of point and comma and groups digits by three. Code that follows the global
// locale would read 1.5 wrongly or write it as 1,5.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// Sets the global locale for one scope. std::locale::global returns the locale it replaces, and
// the destructor puts that one back even when an ASSERT leaves the test early. Without this, later
// tests in the same process would run with a decimal comma.
class GlobalLocale {
public:
    explicit GlobalLocale(const std::locale& locale) : previous_(std::locale::global(locale)) {}
    ~GlobalLocale() { std::locale::global(previous_); }

private:
    std::locale previous_;
};
}  // namespace

TEST(BezierCurveImport, NumbersDoNotFollowTheMachineLocale) {
    // The locale takes ownership of the facet and deletes it with its last copy, so the bare new
    // needs no delete.
    GlobalLocale comma(std::locale(std::locale::classic(), new CommaDecimal));
    BezierCurve curve;
    ASSERT_TRUE(curve.LoadFromAsset("1.5,2.25,3.125\n0,0,0\n0,0,0\n", 1));
    EXPECT_EQ(curve.BezierPoints()[0].controlPoint, Vector3(-1.5f, 3.125f, -2.25f));
    // Writing must ignore the locale as well: a decimal comma would turn three coordinates into
    // six array items.
    const std::string json = curve.ToJsonText();
    EXPECT_NE(json.find("[-1.5,3.125,-2.25]"), std::string::npos) << json;
}

TEST(BezierCurveImport, QuarterArcExportLiesOnItsCircle) {
    // A 90 degree right turn of radius 10 from the origin heading +z, centre (10, 0, 0).
    BezierCurve curve;
    ASSERT_TRUE(curve.LoadFromAsset(ReadFile(DataPath("quarter_arc.txt")), 8));
    ASSERT_EQ(curve.Count(), 8);
    for (const Vector3& p : curve.Points()) {
        // A cubic can only approximate a circle. The usual fit for a quarter strays by about 0.027
        // % of the radius, 0.0027 here, so the tolerance can't be much tighter.
        EXPECT_NEAR(glm::length(p - Vector3(10, 0, 0)), 10.0f, 0.003f);
        EXPECT_EQ(p.y, 0.0f);
    }
    ExpectNear(curve.Points().front(), {0, 0, 0});
    ExpectNear(curve.Points().back(), {10, 0, 10});
    // Eight chords of a quarter circle, a hair shorter than the arc itself.
    const float chords = 8.0f * 2.0f * 10.0f * std::sin(std::acos(-1.0f) / 32.0f);
    // Each chord spans pi / 16 and is 2 x 10 x sin(pi / 32) long, so eight make about 15.683,
    // against 15.708 for the arc.
    EXPECT_NEAR(curve.Length(), chords, 0.01f);
    // Turning right, the normal points to the inside of the bend.
    for (const Segment& s : curve.Segments()) {
        // A positive dot product means that the normal and the way to the centre point to the same
        // side.
        EXPECT_GT(glm::dot(s.normal, Vector3(10, 0, 0) - s.center), 0.0f);
    }
}

TEST(BezierCurveImport, RampExportRisesThroughItsAnchors) {
    BezierCurve curve;
    ASSERT_TRUE(curve.LoadFromAsset(ReadFile(DataPath("ramp_s.txt")), 4));
    ASSERT_EQ(curve.BezierPoints().size(), 3u);
    ASSERT_EQ(curve.Points().size(), 9u);
    // Every fourth point is an anchor at smoothness 4, so indices 4 and 8 are the second and third
    // anchors and can be compared exactly.
    EXPECT_EQ(curve.Points()[4], Vector3(5, 2.5f, 30));
    EXPECT_EQ(curve.Points()[8], Vector3(0, 5, 60));
    for (std::size_t i = 1; i < curve.Points().size(); ++i) {
        // Height may stay level between samples, but z has to grow at each step, or the polyline
        // would double back.
        EXPECT_GE(curve.Points()[i].y, curve.Points()[i - 1].y);
        EXPECT_GT(curve.Points()[i].z, curve.Points()[i - 1].z);
    }
}

TEST(BezierCurveImport, BrokenExportReportsItsLine) {
    engine::LogCapture capture;
    BezierCurve curve;
    EXPECT_FALSE(curve.LoadFromAsset(ReadFile(DataPath("broken_field.txt")), 4));
    EXPECT_TRUE(capture.Contains(engine::LogType::Error, "Bezier text line 2: \"abc\" is not a number"));
    // The curve was empty before the call, so keeping the previous content means that it is still
    // empty, even though the first line was readable.
    EXPECT_TRUE(curve.BezierPoints().empty());
    EXPECT_TRUE(curve.Points().empty());
}

TEST(BezierCurveAsset, JsonRoundTripIsExact) {
    BezierCurve curve;
    ASSERT_TRUE(curve.LoadFromAsset(ReadFile(DataPath("quarter_arc.txt")), 7));
    const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / "quarter_arc.json";
    ASSERT_TRUE(curve.Save(path));
    // A finished save leaves only the target behind, with no ".tmp" file next to it.
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));

    const std::optional<BezierCurve> loaded = BezierCurve::Load(path);
    ASSERT_TRUE(loaded.has_value());
    // All comparisons are exact, so floats have to be written with enough digits to read back as
    // the same value.
    EXPECT_EQ(loaded->BezierPoints(), curve.BezierPoints());
    EXPECT_EQ(loaded->Points(), curve.Points());
    EXPECT_EQ(loaded->Segments(), curve.Segments());
    EXPECT_EQ(loaded->Count(), curve.Count());
    EXPECT_EQ(loaded->Length(), curve.Length());
    EXPECT_EQ(loaded->Smoothness(), 7);
    // Saving what was loaded gives the same file, so re-saving an asset makes no diff.
    EXPECT_EQ(loaded->ToJsonText(), ReadFile(path));
    std::filesystem::remove(path);
}

TEST(BezierCurveAsset, CountAndLengthComeFromTheStoredSegments) {
    // The stored table is authoritative: lengths are summed as stored, points are not re-measured.
    const nlohmann::json json = nlohmann::json::parse(R"({
        "points": [[0, 0, 0], [0, 0, 1], [0, 0, 2]],
        "segments": [
            {"number": 1, "startPointIndex": 0, "endPointIndex": 1, "center": [0, 0, 0.5],
             "direction": [0, 0, 1], "normal": [1, 0, 0], "length": 1.5},
            {"number": 2, "startPointIndex": 1, "endPointIndex": 2, "center": [0, 0, 1.5],
             "direction": [0, 0, 1], "normal": [1, 0, 0], "length": 2.25}
        ]})");
    const std::optional<BezierCurve> curve = BezierCurve::FromJson(json, "inline");
    ASSERT_TRUE(curve.has_value());
    EXPECT_EQ(curve->Count(), 2);
    // The stored lengths add up to 1.5 + 2.25 = 3.75, while measuring the points would give 2.
    // Both values are exact in binary, so no tolerance is needed.
    EXPECT_EQ(curve->Length(), 3.75f);
    EXPECT_TRUE(curve->BezierPoints().empty());
    // Without a "smoothness" key the value is 0, which ApplySmoothness would refuse; here it marks
    // a curve whose sampling isn't known.
    EXPECT_EQ(curve->Smoothness(), 0);

    // Every top-level key may be absent, so an empty object is a valid, empty curve.
    const std::optional<BezierCurve> bare = BezierCurve::FromJson(nlohmann::json::object(), "bare");
    ASSERT_TRUE(bare.has_value());
    EXPECT_EQ(bare->Count(), 0);
    EXPECT_EQ(bare->Length(), 0.0f);
}

TEST(BezierCurveAsset, RejectsJsonThatIsNotACurve) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Indices are checked before they are narrowed: 4294967296 is 2 to the power 32 and would turn
    // into a valid 0 if cut to 32 bits. A segment's number must match its place in the table, so
    // the only segment has to be number 1. Its indices must also lie inside "points", where a
    // single point leaves no index 1.
    const Case cases[] = {
        {R"([1, 2])", "Curve asset bad: not a JSON object"},
        {R"({"points": {"x": 1}})", "Curve asset bad: \"points\" is not an array"},
        {R"({"points": [[0, 0]]})", "Curve asset bad: points[0] is not a 3D vector"},
        {R"({"points": [[0, "a", 0]]})", "Curve asset bad: points[0] is not a number"},
        {R"({"points": [[0, 1e300, 0]]})", "Curve asset bad: points[0] is out of range (-100000 to 100000)"},
        // Sane ranges: coordinates within 100 km, segments at most 1 km long.
        {R"({"points": [[0, 0, 100001]]})", "Curve asset bad: points[0] is out of range (-100000 to 100000)"},
        {R"({"bezierPoints": [{"controlPoint": [0, 0, 0], "leftHandler": [-3e38, 0, 0],
             "rightHandler": [0, 0, 0]}]})",
         "Curve asset bad: bezierPoints[0].leftHandler is out of range (-100000 to 100000)"},
        {R"({"points": [[0, 0, 0], [0, 0, 1]], "segments": [{"number": 1, "startPointIndex": 0,
             "endPointIndex": 1, "center": [0, 0, 0.5], "direction": [0, 0, 1], "normal": [1, 0, 0],
             "length": 3e38}]})",
         "Curve asset bad: segments[0].length is out of range (-1000 to 1000)"},
        {R"({"points": [[0, 0, 0], [0, 0, 1]], "segments": [{"number": 1, "startPointIndex": 0,
             "endPointIndex": 1, "center": [0, 0, 0.5], "direction": [0, 1e6, 1], "normal": [1, 0, 0],
             "length": 1}]})",
         "Curve asset bad: segments[0].direction is out of range (-100000 to 100000)"},
        {R"({"points": [[0, 0, 0], [0, 0, 1]], "segments": [{"number": 2, "startPointIndex": 0,
             "endPointIndex": 1, "center": [0, 0, 0.5], "direction": [0, 0, 1], "normal": [1, 0, 0],
             "length": 1}]})",
         "Curve asset bad: segments[0].number is out of range (1 to 1)"},
        {R"({"points": [[0, 0, 0], [0, 0, 1]], "segments": [{"number": 1, "startPointIndex": 4294967296,
             "endPointIndex": 1, "center": [0, 0, 0.5], "direction": [0, 0, 1], "normal": [1, 0, 0],
             "length": 1}]})",
         "Curve asset bad: segments[0].startPointIndex is out of range"},
        {R"({"bezierPoints": [{"controlPoint": [0, 0, 0], "leftHandler": [0, 0, 0]}]})",
         "Curve asset bad: bezierPoints[0] has no \"rightHandler\""},
        {R"({"points": [[0, 0, 0]], "segments": [{"number": 1, "startPointIndex": 0, "endPointIndex": 1,
             "center": [0, 0, 0], "direction": [0, 0, 0], "normal": [0, 0, 0], "length": 0}]})",
         "Curve asset bad: segments[0] refers to a point outside \"points\""},
        {R"({"points": [[0, 0, 0], [0, 0, 1]], "segments": [{"number": 1, "startPointIndex": 0,
             "endPointIndex": 1, "center": [0, 0, 0], "direction": [0, 0, 1], "normal": [1, 0, 0]}]})",
         "Curve asset bad: segments[0] has no \"length\""},
        {R"({"smoothness": 300})", "Curve asset bad: \"smoothness\" is out of range"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a message from an earlier one can't satisfy the check.
        engine::LogCapture capture;
        // The second argument is the name that the messages put after "Curve asset".
        EXPECT_FALSE(BezierCurve::FromJson(nlohmann::json::parse(c.json), "bad").has_value()) << c.json;
        EXPECT_TRUE(capture.Contains(engine::LogType::Error, c.error)) << c.json;
    }

    const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / "not_json.json";
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before Load opens the file.
    std::ofstream(path) << "{ nope";
    engine::LogCapture capture;
    EXPECT_FALSE(BezierCurve::Load(path).has_value());
    EXPECT_TRUE(
        capture.Contains(engine::LogType::Error, "Curve asset " + path.string() + ": not valid JSON"));
    std::filesystem::remove(path);
    // The same path again after the removal: a file that can't be opened is reported differently
    // from one that can't be parsed, and both give an empty optional.
    EXPECT_FALSE(BezierCurve::Load(path).has_value());
    EXPECT_TRUE(
        capture.Contains(engine::LogType::Error, "Curve asset " + path.string() + ": cannot be read"));
}
