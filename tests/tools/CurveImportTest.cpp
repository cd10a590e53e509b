/*
 * Runs curve text exports through the importer and checks the JSON assets that come out. A test
 * writes an export into a directory of its own, imports it with a smoothness, and then asks
 * whether the asset still matches its text. Failures show up twice, as a false return and as an
 * exact line in the error log, so the log capture has to exist before the call that fails.
 */
#include "tools/authoring/CurveImport.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "road/data/BezierCurve.h"

using Orrindale::Kestova::Authoring::CurveImport;
using Orrindale::Kestova::Data::BezierCurve;

namespace {

class CurveImportTest : public testing::Test {
protected:
    // The directory carries the running test's name, so two tests do not share files. Clearing it
    // first drops what an aborted run left behind; remove_all accepts a path that does not exist.
    void SetUp() override {
        dir_ = std::filesystem::path(testing::TempDir()) /
               ("curve_import_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path Write(const char* name, std::string_view text) {
        const std::filesystem::path path = dir_ / name;
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
        // returning void.
        EXPECT_TRUE(CurveImport::WriteTextFile(path, text));
        return path;
    }

    std::filesystem::path dir_;
};

// Two groups of three rows. The first rows of the groups, 0,0,0 and 0,-3,0, lie 3 apart, which is
// the length expected after import; the other rows lie one unit to either side of them.
const char* kStraight = "0,0,0\n0,1,0\n0,-1,0\n0,-3,0\n0,-2,0\n0,-4,0\n";

}  // namespace

TEST_F(CurveImportTest, ImportedAssetIsUpToDateUntilItsExportChanges) {
    const std::filesystem::path text = Write("straight.txt", kStraight);
    const std::filesystem::path asset = dir_ / "straight.json";
    ASSERT_TRUE(CurveImport::ImportFile(text, asset, 5));
    const std::optional<BezierCurve> curve = BezierCurve::Load(asset);
    ASSERT_TRUE(curve.has_value());
    // The count equals the smoothness of 5 given to ImportFile.
    EXPECT_EQ(curve->Count(), 5);
    EXPECT_NEAR(curve->Length(), 3.0f, 1e-5f);
    EXPECT_TRUE(CurveImport::IsUpToDate(text, asset));

    // Same file name, but the last three rows move to 0.5 in the third number, so the asset no
    // longer follows from its text.
    Write("straight.txt", "0,0,0\n0,1,0\n0,-1,0\n0,-3,0.5\n0,-2,0.5\n0,-4,0.5\n");
    engine::LogCapture capture;
    EXPECT_FALSE(CurveImport::IsUpToDate(text, asset));
    EXPECT_TRUE(capture.Contains(
        engine::LogType::Error,
        "Curve asset " + asset.string() + " is out of date with " + text.string() + "; import it again"));
}

TEST_F(CurveImportTest, FailedImportLeavesTheAssetAlone) {
    const std::filesystem::path asset = dir_ / "curve.json";
    ASSERT_TRUE(CurveImport::ImportFile(Write("good.txt", kStraight), asset, 2));
    // Taken after the good import, to compare with the file once two bad ones have been tried.
    const std::optional<std::string> before = CurveImport::ReadTextFile(asset);

    engine::LogCapture capture;
    // The word stands in the third row, and the message counts rows from 1.
    const std::filesystem::path bad = Write("bad.txt", "0,0,0\n0,1,0\n0,one,0\n");
    EXPECT_FALSE(CurveImport::ImportFile(bad, asset, 2));
    EXPECT_TRUE(capture.Contains(engine::LogType::Error, "Bezier text line 3: \"one\" is not a number"));
    EXPECT_TRUE(
        capture.Contains(engine::LogType::Error, "Curve export " + bad.string() + " was not imported"));
    // An export that does not exist fails at reading, before there is text to parse; the same
    // capture is still listening.
    EXPECT_FALSE(CurveImport::ImportFile(dir_ / "missing.txt", asset, 2));
    EXPECT_TRUE(capture.Contains(engine::LogType::Error, "Cannot read " + (dir_ / "missing.txt").string()));
    EXPECT_EQ(CurveImport::ReadTextFile(asset), before);
}

TEST_F(CurveImportTest, AssetWithoutSmoothnessCannotBeChecked) {
    const std::filesystem::path text = Write("straight.txt", kStraight);
    // Valid JSON with no smoothness in it. The check reports that as its own error, not as an
    // asset that is out of date.
    const std::filesystem::path asset = Write("bare.json", R"({"points": [], "segments": []})");
    engine::LogCapture capture;
    EXPECT_FALSE(CurveImport::IsUpToDate(text, asset));
    EXPECT_TRUE(capture.Contains(engine::LogType::Error,
                                 "Curve asset " + asset.string() + " does not record its smoothness"));
}
