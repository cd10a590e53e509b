// kestova-road-author: writes the Bezier text exports of a road's blocks (centre line and lanes)
// from a compact description, and optionally imports them into curve assets straight away.
//
//   kestova-road-author DESCRIPTION.json --exports DIR [--assets DIR]
//
// The description format is documented in tools/authoring/RoadDescription.h.
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "tools/authoring/RoadAuthor.h"

namespace {

using namespace Orrindale::Kestova::Authoring;

int Usage() {
    std::fputs("usage: kestova-road-author DESCRIPTION.json --exports DIR [--assets DIR]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path description, exports, assets;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--exports" && i + 1 < argc) {
            exports = argv[++i];
        } else if (arg == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else if (arg.starts_with("--") || !description.empty()) {
            return Usage();
        } else {
            description = arg;
        }
    }
    if (description.empty() || exports.empty()) return Usage();

    const std::optional<RoadDescription> road = RoadDescription::Load(description);
    if (!road) return 1;
    const std::optional<AuthoredRoad> authored = RoadAuthor::Build(*road);
    if (!authored) return 1;
    if (!RoadAuthor::WriteExports(*authored, exports)) return 1;
    if (!assets.empty() && !RoadAuthor::WriteAssets(*authored, assets)) return 1;
    return 0;
}
