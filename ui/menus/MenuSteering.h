#pragma once
// Where the next visit to the main menu opens, set by the screens that send the player there:
// the track screen of a track's category with the track in focus, or the category screen with a
// category in focus. An opening already asked for (InitialMainMenuScreen not 0) is kept.
namespace Orrindale::Kestova {

class TrackCategory;
class TrackData;

class MenuSteering {
public:
    static void ToTrack(const TrackData& track);
    static void ToCategory(const TrackCategory& category);
};

}  // namespace Orrindale::Kestova
