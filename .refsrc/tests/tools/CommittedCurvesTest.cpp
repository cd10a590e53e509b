// The committed curve assets must be what the committed sources give today: every road
// description re-authored matches its exports, and every export re-imported matches its asset.
// The build never runs the tools, so this is what catches a source edited without re-baking.
#include <gtest/gtest.h>

#include <filesystem>

#include "tools/authoring/BezierText.h"
#include "tools/authoring/CurveImport.h"
#include "tools/authoring/RoadAuthor.h"

using namespace Orrindale::Kestova::Authoring;

namespace {

const std::filesystem::path kAssets = std::filesystem::path(KESTOVA_ASSETS_DIR) / "curves";
// The authoring folder sits beside the assets folder. KESTOVA_ASSETS_DIR must not end in a slash,
// since parent_path would then strip the slash and not the last folder.
const std::filesystem::path kAuthoring =
    std::filesystem::path(KESTOVA_ASSETS_DIR).parent_path() / "authoring";

// Collects the entries directly inside `dir` whose names end in `suffix`, in no particular order.
// A missing folder gives an empty list, which the tests below turn into a skip; directory_iterator
// would throw on it.
std::vector<std::filesystem::path> Files(const std::filesystem::path& dir, const std::string& suffix) {
    std::vector<std::filesystem::path> files;
    if (!std::filesystem::is_directory(dir)) return files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // The strict size comparison leaves out a file named just ".json", which has no curve name
        // in front of the suffix.
        if (name.size() > suffix.size() && name.ends_with(suffix)) files.push_back(entry.path());
    }
    return files;
}

}  // namespace

TEST(CommittedCurves, ExportsMatchTheirRoadDescriptions) {
    const std::vector<std::filesystem::path> descriptions = Files(kAuthoring / "roads", ".road.json");
    if (descriptions.empty()) GTEST_SKIP() << "no road descriptions in " << kAuthoring / "roads";
    const std::string bake = "run: cmake --build build --target bake-curves";
    for (const std::filesystem::path& path : descriptions) {
        const std::optional<RoadDescription> description = RoadDescription::Load(path);
        // The asserts end the test because the next lines dereference the optionals, while the
        // EXPECTs further down let the remaining curves be reported in the same run.
        ASSERT_TRUE(description.has_value()) << path;
        const std::optional<AuthoredRoad> road = RoadAuthor::Build(*description);
        ASSERT_TRUE(road.has_value()) << path;
        for (const AuthoredBlock& block : road->blocks) {
            // The centre line and the lanes go through the same two checks. The pointers refer
            // into `road`, which outlives this loop.
            std::vector<const AuthoredCurve*> curves{&block.centre};
            for (const AuthoredLane& lane : block.lanes) curves.push_back(&lane.curve);
            for (const AuthoredCurve* curve : curves) {
                const std::filesystem::path exported = kAuthoring / "curves" / (curve->name + ".txt");
                // The export is compared as text with a fresh writing of the anchors; an optional
                // that holds nothing is unequal to any text.
                EXPECT_EQ(CurveImport::ReadTextFile(exported), BezierText::Write(curve->anchors))
                    << exported << " is out of date with " << path << "; " << bake;
                EXPECT_TRUE(CurveImport::IsUpToDate(exported, kAssets / (curve->name + ".json"))) << bake;
            }
        }
    }
}

// Starts from the assets, so it also finds one that no road description leads to, which the test
// above would not visit.
TEST(CommittedCurves, EveryAssetIsItsExportImported) {
    const std::vector<std::filesystem::path> assets = Files(kAssets, ".json");
    if (assets.empty()) GTEST_SKIP() << "no curve assets in " << kAssets;
    for (const std::filesystem::path& asset : assets) {
        const std::filesystem::path exported =
            kAuthoring / "curves" / asset.filename().replace_extension(".txt");
        ASSERT_TRUE(std::filesystem::exists(exported)) << asset << " has no export " << exported;
        EXPECT_TRUE(CurveImport::IsUpToDate(exported, asset))
            << "run: kestova-curve-import --smoothness N " << exported << " " << asset;
    }
}
