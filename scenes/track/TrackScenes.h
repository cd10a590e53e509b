#pragma once
// Registers one scene per track definition in assets/tracks/, named by the track's id, so that
// `kestova --scene harbour_avenue` opens it.
#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace kestova::scenes {

// The assets folder the game reads (the source tree's assets/ unless set).
const std::filesystem::path& AssetsRoot();
void SetAssetsRoot(std::filesystem::path root);

// Ids of the track definitions, sorted.
std::vector<std::string> TrackIds(const std::filesystem::path& assetsRoot);

void RegisterTrackScenes(engine::Engine& engine);

}  // namespace kestova::scenes
