#pragma once
// The achievements' pieces of the scenes: the main menu gets the unlock triggers, the back-award
// (when the menu closes) and the play-services callbacks its leaderboard button calls; a track
// scene gets the unlock triggers.
namespace engine {
class Button;
}
namespace Orrindale::Kestova::Services {
class Callbacks;
}

namespace kestova::scenes {

class AchievementsBuilder {
public:
    static constexpr const char* kObjectName = "Achievements";

    static Orrindale::Kestova::Services::Callbacks& AddToMenu();
    static void AddToTrack();
    // The button opens the play services' leaderboards through the menu's callbacks.
    static void BindLeaderboardButton(engine::Button& button,
                                      Orrindale::Kestova::Services::Callbacks& callbacks);
};

}  // namespace kestova::scenes
