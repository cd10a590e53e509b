/*
 * Finds the track files in the assets folder and registers a scene for each, with a callback that
 * loads and builds the track. The ids come from the file names alone, so no JSON is read until a
 * callback runs. The callback asks for the assets folder anew, so a root chosen after registration
 * counts.
 */
#include "scenes/track/TrackScenes.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "scenes/DirectStart.h"
#include "scenes/track/TrackBuilder.h"
#include "scenes/track/TrackDefinition.h"

namespace kestova::scenes {

namespace {

std::filesystem::path& Root() {
    static std::filesystem::path root = KESTOVA_ASSETS_DIR;
    return root;
}

}  // namespace

// A root held by Resources wins, so SetAssetsRoot shows no effect while there is one.
const std::filesystem::path& AssetsRoot() {
    // The resource root, once the app or a test has chosen one.
    if (!engine::Resources::root().empty()) return engine::Resources::root();
    return Root();
}

void SetAssetsRoot(std::filesystem::path root) {
    Root() = std::move(root);
}

std::vector<std::string> TrackIds(const std::filesystem::path& assetsRoot) {
    std::vector<std::string> ids;
    std::error_code ec;
    // With the error code, a missing folder gives an empty list instead of an exception. Directory
    // order is unspecified, hence the sort.
    for (const auto& entry : std::filesystem::directory_iterator(assetsRoot / "tracks", ec))
        if (entry.path().extension() == ".json") ids.push_back(entry.path().stem().string());
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::optional<TrackDefinition> LoadTrack(const std::filesystem::path& assetsRoot, const std::string& id) {
    const std::filesystem::path path = assetsRoot / "tracks" / (id + ".json");
    std::optional<TrackDefinition> definition = TrackDefinition::Load(path);
    if (!definition || !TrackBuilder::CheckCurves(*definition, assetsRoot)) return std::nullopt;
    return definition;
}

void RegisterTrackScenes(engine::Engine& engine) {
    for (const std::string& id : TrackIds(AssetsRoot())) {
        engine.RegisterScene(id, [id](engine::Scene&) {
            const std::optional<TrackDefinition> definition = LoadTrack(AssetsRoot(), id);
            if (!definition) return;
            // The scene keeps the file's name; a different id inside only earns a warning.
            if (definition->id != id)
                engine::Log::Warning(fmt::format("Track {}: its file is named {}", definition->id, id));
            TrackBuildOptions options;
            options.cameraAt = DirectStart::Current().cameraAt;
            TrackBuilder::Build(*definition, AssetsRoot(), options);
        });
    }
}

}  // namespace kestova::scenes
