#pragma once
// The results of a race as one JSON line, for tests and balancing (kestova --json). It joins the
// race controller of the loaded scene: the race's analytics deliveries from now on, and the end
// list at the race start, so it acts after every end callback registered before. Then, when
// nobody has turned the race into coins yet, it does so once with the game's coefficients; at the
// end of that frame (Flush) it hands the line to Write. A race stopped before its end is written as "Quit",
// without coins.
//
// Keys never change name; later work adds keys. Enumerations are written by name (a value without
// one in decimal), floats in the shortest text that reads back to the same float.
#include <functional>
#include <string>
#include <vector>

#include "race/RaceAnalytics.h"

namespace engine {
class Engine;
}

namespace kestova::scenes {

class RaceReport {
public:
    // The run's seed, written as it stands.
    unsigned Seed = 0;
    // Receives each finished line (without its newline).
    std::function<void(const std::string&)> Write;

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

private:
    void OnRaceStart();
    void OnRaceEnd();

    std::vector<RaceAnalyticsDelivery> deliveries_;
    bool coinsEarned_ = false;
    bool ended_ = false;
    bool written_ = false;
    bool attached_ = false;
};

}  // namespace kestova::scenes
