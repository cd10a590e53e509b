// The committed track thumbnails must be what their sources give today: every track has one, of
// the size the menus expect, rendered from the track definition, curves and view it has now. The
// build never renders them, so this is what catches a track edited without re-rendering.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "tools/thumbnails/ThumbnailSources.h"

using Orrindale::Kestova::Authoring::ThumbnailSources;

namespace {

// Checks that each track's committed picture still matches the sources it was rendered from,
// without rendering anything. A digest is computed from the track's current files and its view,
// then compared with the one the manifest recorded for the picture. The second test builds a small
// asset tree in the temporary folder and edits one source after another to show which of them the
// digest depends on.
const std::filesystem::path kAssets = KESTOVA_ASSETS_DIR;
// Needs kAssets defined above it, as globals of one file are initialised in order. An asset root
// of /g/assets gives /g/authoring/thumbnails.json; with a trailing slash, parent_path would drop
// only the slash.
const std::filesystem::path kViews = kAssets.parent_path() / "authoring" / "thumbnails.json";

std::vector<std::string> Tracks() {
    std::vector<std::string> ids;
    for (const auto& entry : std::filesystem::directory_iterator(kAssets / "tracks"))
        if (entry.path().extension() == ".json") ids.push_back(entry.path().stem().string());
    // Directory iteration has no fixed order; sorting makes the tracks run, and fail, in the same
    // order everywhere.
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace

TEST(CommittedThumbnails, EveryTrackHasOneRenderedFromWhatItIsNow) {
    std::string error;
    const auto views = ThumbnailSources::LoadViews(kViews, &error);
    ASSERT_TRUE(views.has_value()) << error;
    const std::map<std::string, std::string> manifest =
        ThumbnailSources::LoadManifest(kAssets / "Thumbnails" / "Thumbnails.json");
    // Appended to the failures that a new rendering would cure, so the message names the command
    // to run.
    const std::string rebuild = std::string("; run: ") + ThumbnailSources::kCommand;
    for (const std::string& track : Tracks()) {
        SCOPED_TRACE(track);
        EXPECT_TRUE(views->contains(track)) << kViews << " has no view of " << track;
        // A missing view is already recorded as a failure but does not stop the test, so the end
        // iterator must not be dereferenced; a default view stands in and the remaining checks
        // still run.
        const auto view = views->find(track);
        const auto digest = ThumbnailSources::Digest(
            kAssets, track, view == views->end() ? ThumbnailSources::View{} : view->second, &error);
        ASSERT_TRUE(digest.has_value()) << error;
        const std::filesystem::path picture = kAssets / "Thumbnails" / (track + ".png");
        const auto image = engine::Image::LoadPng(picture.string(), &error);
        ASSERT_TRUE(image.has_value()) << picture << ": " << error << rebuild;
        EXPECT_EQ(image->width, ThumbnailSources::kWidth);
        EXPECT_EQ(image->height, ThumbnailSources::kHeight);
        EXPECT_FALSE(image->IsUniform()) << picture << " is blank" << rebuild;
        const auto recorded = manifest.find(track);
        // Stops the test before the next line would read through the end iterator.
        ASSERT_NE(recorded, manifest.end()) << picture << " was not recorded" << rebuild;
        EXPECT_EQ(recorded->second, *digest) << picture << " is stale" << rebuild;
    }
}

// What makes a picture stale: the definition, a curve it rides, or the view; not another track.
TEST(CommittedThumbnails, TheDigestChangesWithEachSourceOfThePicture) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "kestova-thumbnail-digest";
    // The folder's name is fixed, so leftovers of a run that stopped early are cleared before
    // anything is written.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "tracks");
    std::filesystem::create_directories(root / "curves");
    // Replaces the file's whole content. The temporary stream closes at the end of the statement,
    // so the text is on disk before the next digest reads it. Folders are not created here.
    const auto write = [&](const std::filesystem::path& file, const std::string& text) {
        std::ofstream(root / file, std::ios::binary) << text;
    };
    write("tracks/a.json",
          R"({"blocks": [{"direction": "curves/c.json", "lanes": [{"curve": "curves/l.json"}]}]})");
    write("tracks/b.json", R"({"blocks": []})");
    write("curves/c.json", "centre");
    write("curves/l.json", "lane");
    const ThumbnailSources::View view{100.0f};
    const auto base = ThumbnailSources::Digest(root, "a", view);
    ASSERT_TRUE(base.has_value());
    EXPECT_EQ(ThumbnailSources::Digest(root, "a", view), base) << "the same sources, the same digest";
    EXPECT_NE(ThumbnailSources::Digest(root, "a", ThumbnailSources::View{120.0f}), base) << "another view";
    write("tracks/b.json", R"({"blocks": [1]})");
    EXPECT_EQ(ThumbnailSources::Digest(root, "a", view), base) << "another track's edit";
    write("curves/l.json", "lane moved");
    // Edits stay in place, so the later checks compare with this digest; against base they would
    // differ through the lane alone.
    const auto laneMoved = ThumbnailSources::Digest(root, "a", view);
    EXPECT_NE(laneMoved, base) << "a lane curve";
    write("curves/c.json", "centre moved");
    EXPECT_NE(ThumbnailSources::Digest(root, "a", view), laneMoved) << "the centre line";
    write("tracks/a.json", R"({"blocks": [{"direction": "curves/c.json"}], "weather": "rain"})");
    EXPECT_NE(ThumbnailSources::Digest(root, "a", view), laneMoved) << "the definition";
    // A curve that is not there: no digest, the reason named.
    std::filesystem::remove(root / "curves" / "c.json");
    std::string error;
    EXPECT_FALSE(ThumbnailSources::Digest(root, "a", view, &error).has_value());
    EXPECT_NE(error.find("c.json"), std::string::npos) << error;
    std::filesystem::remove_all(root);
}
