/*
 * Runs the curve importer on small text exports in a temporary folder and checks both what it
 * writes and what it logs. The tests share a fixture that writes the exports, and they read assets
 * back through the game's own BezierCurve or as plain text. An import that succeeds must give an
 * asset that counts as up to date until its text changes. One that fails must leave the folder as
 * it was, with the reason in the error log.
 */
#include "tools/authoring/CurveImport.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "road/data/BezierCurve.h"

using Orrindale::Kestova::Authoring::CurveImport;
using Orrindale::Kestova::Data::BezierCurve;

namespace {

// Gives a test its own folder, named after the test, so that tests running at the same time do not
// touch each other's files.
class CurveImportTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::path(testing::TempDir()) /
               ("curve_import_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left, since some tests expect that an
        // asset does not exist.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path Write(const char* name, std::string_view text) {
        std::filesystem::path path = dir_ / name;
        // An ASSERT cannot be used in a function that returns a value, so a failed write is
        // recorded and the path is returned anyway.
        EXPECT_TRUE(CurveImport::WriteTextFile(path, text));
        return path;
    }

    std::filesystem::path dir_;
};

// Two anchors of three rows: the point, the handle on the arriving side and the handle on the
// leaving side. The segment runs from y 0 through the handles at -1 and -2 to -3, a straight line
// of length 3.
const char* kStraight = "0,0,0\n0,1,0\n0,-1,0\n0,-3,0\n0,-2,0\n0,-4,0\n";

}  // namespace

TEST_F(CurveImportTest, ImportedAssetIsUpToDateUntilItsExportChanges) {
    const std::filesystem::path text = Write("straight.txt", kStraight);
    const std::filesystem::path asset = dir_ / "straight.json";
    ASSERT_TRUE(CurveImport::ImportFile(text, asset, 5));
    const std::optional<BezierCurve> curve = BezierCurve::Load(asset);
    ASSERT_TRUE(curve.has_value());
    // The smoothness of 5 given to the import comes back as the curve's count.
    EXPECT_EQ(curve->Count(), 5);
    EXPECT_NEAR(curve->Length(), 3.0f, 1e-5f);
    EXPECT_TRUE(CurveImport::IsUpToDate(text, asset));

    // Replaces the export at the same path, moving the second anchor and its handles to z 0.5,
    // while the asset still holds the curve of the old text.
    Write("straight.txt", "0,0,0\n0,1,0\n0,-1,0\n0,-3,0.5\n0,-2,0.5\n0,-4,0.5\n");
    engine::LogCapture capture;
    EXPECT_FALSE(CurveImport::IsUpToDate(text, asset));
    EXPECT_TRUE(capture.Contains(
        engine::LogType::Error,
        "Curve asset " + asset.string() + " is out of date with " + text.string() + "; import it again"));
}

TEST_F(CurveImportTest, FailedImportLeavesTheAssetAlone) {
    const std::filesystem::path asset = dir_ / "curve.json";
    // A good import comes first, so that the two failures below have an asset they could damage.
    ASSERT_TRUE(CurveImport::ImportFile(Write("good.txt", kStraight), asset, 2));
    const std::optional<std::string> before = CurveImport::ReadTextFile(asset);

    engine::LogCapture capture;
    const std::filesystem::path bad = Write("bad.txt", "0,0,0\n0,1,0\n0,one,0\n");
    EXPECT_FALSE(CurveImport::ImportFile(bad, asset, 2));
    EXPECT_TRUE(capture.Contains(engine::LogType::Error, "Bezier text line 3: \"one\" is not a number"));
    EXPECT_TRUE(
        capture.Contains(engine::LogType::Error, "Curve export " + bad.string() + " was not imported"));
    EXPECT_FALSE(CurveImport::ImportFile(dir_ / "missing.txt", asset, 2));
    EXPECT_TRUE(capture.Contains(engine::LogType::Error, "Cannot read " + (dir_ / "missing.txt").string()));
    EXPECT_EQ(CurveImport::ReadTextFile(asset), before);
}

// IsUpToDate is not given a smoothness, so the asset has to carry the one it was made with.
// Without it the answer is false, with an error that says why.
TEST_F(CurveImportTest, AssetWithoutSmoothnessCannotBeChecked) {
    const std::filesystem::path text = Write("straight.txt", kStraight);
    const std::filesystem::path asset = Write("bare.json", R"({"points": [], "segments": []})");
    engine::LogCapture capture;
    EXPECT_FALSE(CurveImport::IsUpToDate(text, asset));
    EXPECT_TRUE(capture.Contains(engine::LogType::Error,
                                 "Curve asset " + asset.string() + " does not record its smoothness"));
}

// What the game would refuse is never written: a segment too long for a float (written as
// "length": null before), coordinates or segments beyond the curve's ranges, or a polyline that
// carries no road.
TEST_F(CurveImportTest, ExportsTheGameWouldRefuseAreNotImported) {
    struct Case {
        const char* name;
        const char* text;
        std::uint8_t smoothness;
        const char* error;  // the end of the tool's line
    };
    // Handles lie on their anchors in the two-anchor cases, which makes a segment's length the
    // plain distance. 2e19 fits a float but its square, 4e38, exceeds the float maximum of about
    // 3.4e38. Two anchors on one spot give length 0, below the 0.01 m minimum.
    const Case cases[] = {
        {"a segment of 2e19 m", "0,0,0\n0,0,0\n0,0,0\n2e19,0,0\n2e19,0,0\n2e19,0,0\n", 1,
         "was not imported: the game would refuse the asset"},
        {"a segment of 1e30 m", "-1e30,0,0\n-1e30,0,0\n-1e30,0,0\n1e30,0,0\n1e30,0,0\n1e30,0,0\n", 4,
         "was not imported: the game would refuse the asset"},
        {"points 200 km out", "200000,0,0\n200000,0,0\n200000,0,0\n200001,0,0\n200001,0,0\n200001,0,0\n", 1,
         "was not imported: the game would refuse the asset"},
        {"a segment of 1.5 km", "0,0,0\n0,0,0\n0,0,0\n0,1500,0\n0,1500,0\n0,1500,0\n", 1,
         "was not imported: the game would refuse the asset"},
        {"one anchor", "0,0,0\n0,1,0\n0,-1,0\n", 8,
         "was not imported: the game would refuse the asset (it has no segments)"},
        {"two anchors on one spot", "1,2,3\n1,2,3\n1,2,3\n1,2,3\n1,2,3\n1,2,3\n", 2,
         "was not imported: the game would refuse the asset (it segments[0].length 0 is shorter than 0.01 "
         "m)"},
    };
    for (const Case& c : cases) {
        const std::filesystem::path text = Write("export.txt", c.text);
        const std::filesystem::path asset = dir_ / "refused.json";
        engine::LogCapture capture;
        EXPECT_FALSE(CurveImport::ImportFile(text, asset, c.smoothness)) << c.name;
        EXPECT_FALSE(std::filesystem::exists(asset)) << c.name;
        const std::vector<std::string> errors = capture.Messages(engine::LogType::Error);
        ASSERT_FALSE(errors.empty()) << c.name;
        // The last error is the one compared, so the importer may log details before its closing
        // line.
        EXPECT_EQ(errors.back(), "Curve export " + text.string() + " " + c.error) << c.name;
    }
    // Just inside the ranges it imports, and the game reads it back.
    const std::filesystem::path text =
        Write("export.txt", "0,0,0\n0,0,0\n0,0,0\n0,999,0\n0,999,0\n0,999,0\n");
    // 999 m is accepted where 1500 m was refused above, and an empty RoadProblem shows that the
    // loaded curve also passes as a road.
    ASSERT_TRUE(CurveImport::ImportFile(text, dir_ / "kept.json", 1));
    const std::optional<BezierCurve> kept = BezierCurve::Load(dir_ / "kept.json");
    ASSERT_TRUE(kept.has_value());
    EXPECT_FALSE(kept->RoadProblem().has_value());
}
