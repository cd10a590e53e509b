#include "ui/startup/RemoteConfigPart.h"

#include "engine/core/AssetTypes.h"
#include "meta/CustomRaceMultiplier.h"
#include "meta/unlocks/CarsConfig.h"
#include "meta/unlocks/TrackCategory.h"
#include "meta/unlocks/TracksConfig.h"

namespace Orrindale::Kestova {

namespace {

// The remote-configuration list names its assets by path, and a class is known by its name only
// once a linked file of the program has registered it. The career's assets are otherwise first
// named by the menus, after this step has read the list.
[[maybe_unused]] const bool kCareerAssetsKnown =
    engine::AssetTypes::Register<TracksConfig>() && engine::AssetTypes::Register<TrackCategory>() &&
    engine::AssetTypes::Register<CarsConfig>() && engine::AssetTypes::Register<CustomRaceMultiplier>();

}  // namespace

void RemoteConfigPart::CheckDependencies() {
    IsAssigned(Config, "Config");
}

engine::Routine RemoteConfigPart::Execute() {
    if (!Config) co_return;
    Config->Init();
    co_await engine::WaitUntil([this] { return !Config || Config->IsReady(); });
}

}  // namespace Orrindale::Kestova
