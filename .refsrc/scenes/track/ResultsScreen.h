#pragma once
// The results screen of a track scene's race, on a canvas of its own over the HUD (the pause menu
// stays above it): the coin balance in the top-left corner, the score table in the middle (drift,
// close overtakes, distance, car and track multipliers, each with its coins; the score and the
// total coins counting up; the bonus), and under it the buttons "YourScore/Restart",
// "YourScore/BonusCoins" and "YourScore/Exit". The trophy popup ("TrophyPopup", its button
// "TrophyPopup/Button") shows first when the race earned trophies.
//
// It is the HUD's results screen: build the HUD without the framework's one (RaceHud::Build(false)).
#include "engine/core/Ref.h"
#include "race/hud/RaceHud.h"

namespace Orrindale::Kestova {
class TrophyPopup;
class YourScore;
}  // namespace Orrindale::Kestova

namespace kestova::scenes {

class ResultsScreen {
public:
    static constexpr const char* kObjectName = "Results Screen";

    struct Parts {
        engine::Ref<Orrindale::Kestova::YourScore> Score;
        engine::Ref<Orrindale::Kestova::TrophyPopup> Trophy;
    };

    // Call while the scene is built, after RaceHud::Build(false).
    static Parts Build(RaceHud::Parts& hud);
};

}  // namespace kestova::scenes
