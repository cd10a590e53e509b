#pragma once
// The results of a race as one JSON line, for tests and balancing (kestova --json). It joins the
// race controller of the loaded scene: the race's analytics deliveries from now on, and the end
// list at the race start, so it acts after every end callback registered before. Then, when
// nobody has turned the race into coins yet, it does so once with the game's coefficients; at the
// end of that frame (Flush) it hands the line to Write. A race stopped before its end is written as "Quit",
// without coins.
//
// A career or custom race with a results screen is written once the screen is done: the table
// shown and its coins landed in the header (with ClaimBonus, also the bonus claimed and landed, or
// given up when the bonus button stays disabled for BonusGrace seconds of run time). Its line then
// carries "Results": what the race paid and recorded. A run stopped before that writes the results
// as they stand.
//
// Keys never change name; later work adds keys. Enumerations are written by name (a value without
// one in decimal), floats in the shortest text that reads back to the same float.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "race/RaceAnalytics.h"

namespace engine {
class Engine;
}
namespace Orrindale::Kestova {
class YourScore;
}

namespace kestova::scenes {

class RaceReport {
public:
    // The run's seed, written as it stands.
    unsigned Seed = 0;
    // Receives each finished line (without its newline).
    std::function<void(const std::string&)> Write;
    // --bonus claim: press the bonus button once it can be pressed and wait for the claim.
    bool ClaimBonus = false;
    double BonusGrace = 10.0;

    // False when the loaded scene has no race controller.
    bool Attach(engine::Engine& engine);
    // The race's line went out.
    bool ResultsOut() const { return written_; }
    // Writes the line of a race whose end list has run, once the frame that ended it is over (what
    // the end sends after its list, "LevelFail" among it, is in the line). Call after every frame.
    void Flush();
    // Writes the race as stopped mid-race (EndReason "Quit", coin fields null), unless it went out.
    void WriteQuit();

    // The line the race gives now (`quit`: as stopped mid-race).
    std::string Line(bool quit) const;
    // The "Results" object of the scene's results screen now; empty without one, or for a race
    // that is neither a career nor a custom race.
    std::string ResultsObject() const;
    // The scene's results screen (null when it has none).
    Orrindale::Kestova::YourScore* Results() const;

private:
    void OnRaceStart();
    void OnRaceEnd();
    // The results screen still has something to show or pay.
    bool ResultsPending();

    std::vector<RaceAnalyticsDelivery> deliveries_;
    bool coinsEarned_ = false;
    bool ended_ = false;
    bool written_ = false;
    bool attached_ = false;
    engine::Ref<Orrindale::Kestova::YourScore> results_;
    bool bonusPressed_ = false;
    double bonusWaitStart_ = -1.0;
};

}  // namespace kestova::scenes
