#pragma once
// What a track's thumbnail is rendered from, and a digest of it, so that a committed thumbnail can
// be told stale without rendering it again: the track definition (assets/tracks/<id>.json), every
// curve it names and the view the thumbnail takes (authoring/thumbnails.json). kestova-thumbnails
// writes the digest of each picture it renders into assets/Thumbnails/Thumbnails.json; the content
// test recomputes it.
//
//   authoring/thumbnails.json: {"views": {"crag_pass": {"cameraAt": 420}, ...}}
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace Orrindale::Kestova::Authoring {

class ThumbnailSources {
public:
    static constexpr int kWidth = 320;  // the committed picture; rendered at twice the size
    static constexpr int kHeight = 180;
    static constexpr float kDefaultCameraAt = 150.0f;
    // How to rebuild them, for the messages of the tool and of the test.
    static constexpr const char* kCommand = "xvfb-run -a cmake --build build --target thumbnails";

    struct View {
        float cameraAt = kDefaultCameraAt;  // metres along the road
    };

    // The views by track id; nullopt (with the reason in `error`) when the file cannot be read.
    static std::optional<std::map<std::string, View>> LoadViews(const std::filesystem::path& file,
                                                                std::string* error = nullptr);
    // The digest of a track's sources as hex text; nullopt when a source cannot be read.
    static std::optional<std::string> Digest(const std::filesystem::path& assets, const std::string& track,
                                             const View& view, std::string* error = nullptr);
    // The digests recorded beside the committed pictures, by track id (empty when there is none).
    static std::map<std::string, std::string> LoadManifest(const std::filesystem::path& file);
    static bool SaveManifest(const std::filesystem::path& file,
                             const std::map<std::string, std::string>& digests);
};

}  // namespace Orrindale::Kestova::Authoring
