#pragma once
// Registers one scene per track definition in assets/tracks/, named by the track's id, so that
// `kestova --scene harbour_avenue` opens it.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "scenes/track/TrackDefinition.h"

namespace engine {
class Engine;
}

namespace kestova::scenes {

// The assets folder the game reads (the source tree's assets/ unless set).
const std::filesystem::path& AssetsRoot();
void SetAssetsRoot(std::filesystem::path root);

// Ids of the track definitions, sorted.
std::vector<std::string> TrackIds(const std::filesystem::path& assetsRoot);

// The track `id` of the assets folder, read and checked with every curve it names (see
// TrackDefinition and TrackBuilder::CheckCurves); nullopt after one error line naming the file and
// the field. Scene builders and the executable's options load tracks through it, so a track that
// cannot make a road is refused before anything is built.
std::optional<TrackDefinition> LoadTrack(const std::filesystem::path& assetsRoot, const std::string& id);

void RegisterTrackScenes(engine::Engine& engine);

}  // namespace kestova::scenes
