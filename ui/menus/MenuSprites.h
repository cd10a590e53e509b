#pragma once
// The menus' pictures: the three trophy cups, a padlock, and the thumbnails of tracks and
// categories (the PNG a thumbnail path names under the assets folder, ".png" added when the path
// has no extension). A thumbnail that is missing or unreadable is painted instead, a dusk road in
// colours picked from its name, so a tile never shows a hole. Made once per process and kept.
#include <memory>
#include <string>

#include "meta/unlocks/Trophy.h"

namespace engine {
class Texture2D;
}

namespace Orrindale::Kestova {

class TrackData;

class MenuSprites {
public:
    static std::shared_ptr<engine::Texture2D> TrophyCup(Trophy trophy);
    static std::shared_ptr<engine::Texture2D> Padlock();
    // `path` as the asset names it; `name` seeds the painted stand-in.
    static std::shared_ptr<engine::Texture2D> Thumbnail(const std::string& path, const std::string& name);

    // The best trophy held on `track`, the picture an unlock animation carries: gold, else silver,
    // else bronze (also with no track, or nothing held).
    static Trophy BestTrophy(const TrackData* track);
};

}  // namespace Orrindale::Kestova
