// kestova-thumbnails: renders the menu thumbnail of every track (or of the tracks named) and
// records what each was rendered from, so that the content test can tell a stale picture. Needs a
// display (run it under xvfb-run).
//
//   kestova-thumbnails --assets DIR --views authoring/thumbnails.json [--only-stale] [TRACK...]
//
// Each track is built as its scene is, without the race (no car, no HUD), and looked at from the
// road camera `--camera-at` gives, this far along: at twice the picture's size, at the highest
// quality, then halved with a box filter into DIR/Thumbnails/TRACK.png.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/Image.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/Window.h"
#include "scenes/track/TrackBuilder.h"
#include "scenes/track/TrackScenes.h"
#include "tools/thumbnails/ThumbnailSources.h"

namespace {

using Orrindale::Kestova::Authoring::ThumbnailSources;

int Usage() {
    std::fputs("usage: kestova-thumbnails --assets DIR --views FILE [--only-stale] [TRACK...]\n", stderr);
    return 2;
}

// Every output pixel is the mean of the 2x2 block under it, which smooths the edges a small picture
// would otherwise show as stairs.
engine::Image Halve(const engine::Image& image) {
    engine::Image half;
    half.width = image.width / 2;
    half.height = image.height / 2;
    half.rgba.resize(static_cast<std::size_t>(half.width) * half.height * 4);
    for (int y = 0; y < half.height; ++y)
        for (int x = 0; x < half.width; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum +=
                            image.rgba[(static_cast<std::size_t>(2 * y + dy) * image.width + 2 * x + dx) * 4 +
                                       c];
                half.rgba[(static_cast<std::size_t>(y) * half.width + x) * 4 + c] =
                    static_cast<std::uint8_t>((sum + 2) / 4);
            }
    return half;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path assets, viewsFile;
    bool onlyStale = false;
    std::vector<std::string> tracks;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else if (arg == "--views" && i + 1 < argc) {
            viewsFile = argv[++i];
        } else if (arg == "--only-stale") {
            onlyStale = true;
        } else if (arg.starts_with("--")) {
            return Usage();
        } else {
            tracks.emplace_back(arg);
        }
    }
    if (assets.empty() || viewsFile.empty()) return Usage();

    std::string error;
    const auto views = ThumbnailSources::LoadViews(viewsFile, &error);
    if (!views) {
        std::fprintf(stderr, "kestova-thumbnails: %s\n", error.c_str());
        return 1;
    }
    if (tracks.empty()) tracks = kestova::scenes::TrackIds(assets);

    engine::WindowOptions options;
    options.title = "kestova-thumbnails";
    options.width = 2 * ThumbnailSources::kWidth;
    options.height = 2 * ThumbnailSources::kHeight;
    options.vsync = false;
    options.resizable = false;
    std::unique_ptr<engine::Window> window = engine::Window::Create(options, &error);
    if (!window) {
        std::fprintf(stderr, "kestova-thumbnails: needs a display (xvfb-run): %s\n", error.c_str());
        return 1;
    }
    engine::Engine engine(engine::EngineConfig{.headless = false});
    engine::Resources::SetRoot(assets);
    kestova::scenes::SetAssetsRoot(assets);
    engine::QualitySettings::SetQualityLevel(engine::QualitySettings::count() - 1);
    auto& render = engine.AddSystem<engine::RenderSystem>(window.get());

    const std::filesystem::path folder = assets / "Thumbnails";
    const std::filesystem::path manifestFile = folder / "Thumbnails.json";
    std::filesystem::create_directories(folder);
    std::map<std::string, std::string> manifest = ThumbnailSources::LoadManifest(manifestFile);
    const std::filesystem::path shot = std::filesystem::temp_directory_path() / "kestova-thumbnail.png";
    int failures = 0;
    for (const std::string& track : tracks) {
        const auto found = views->find(track);
        const ThumbnailSources::View view = found == views->end() ? ThumbnailSources::View{} : found->second;
        const std::optional<std::string> digest = ThumbnailSources::Digest(assets, track, view, &error);
        const std::filesystem::path target = folder / (track + ".png");
        if (!digest) {
            std::fprintf(stderr, "kestova-thumbnails: %s\n", error.c_str());
            ++failures;
            continue;
        }
        if (onlyStale && manifest[track] == *digest && std::filesystem::exists(target)) continue;
        bool built = false;
        engine.RegisterScene(track, [&](engine::Scene&) {
            const auto definition = kestova::scenes::LoadTrack(assets, track);
            if (!definition) return;
            kestova::scenes::TrackBuildOptions build;
            build.race = false;
            build.cameraAt = view.cameraAt;
            built = kestova::scenes::TrackBuilder::Build(*definition, assets, build) != nullptr;
        });
        engine.LoadScene(track);
        // A few frames: the sky, shadows and weather settle, the batches are made.
        for (int frame = 0; frame < 20; ++frame) engine.Step();
        std::optional<engine::Image> image;
        if (built && render.SaveScreenshot(shot.string(), &error))
            image = engine::Image::LoadPng(shot.string(), &error);
        if (!image || image->IsUniform()) {
            std::fprintf(stderr, "kestova-thumbnails: %s: no picture: %s\n", track.c_str(),
                         built ? error.c_str() : "the track did not build");
            ++failures;
            continue;
        }
        if (!Halve(*image).SavePng(target.string(), &error)) {
            std::fprintf(stderr, "kestova-thumbnails: %s\n", error.c_str());
            ++failures;
            continue;
        }
        manifest[track] = *digest;
        std::printf("%s\n", target.string().c_str());
    }
    std::filesystem::remove(shot);
    if (!ThumbnailSources::SaveManifest(manifestFile, manifest)) {
        std::fprintf(stderr, "kestova-thumbnails: cannot write %s\n", manifestFile.string().c_str());
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
