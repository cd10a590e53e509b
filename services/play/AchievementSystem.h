#pragma once
// The player's achievements on the play services, loaded once per start (the start-up's
// achievements step) and unlocked by the game's triggers. One asset, assets/Singletons/.
//
// Only what was loaded is ever reported: an id the service did not list, one already completed,
// and everything while signed out are left alone. Signed out the list loads empty at once, and
// the achievements are awarded after a later sign-in by the back-award of the menu scene.
#include <map>
#include <string>
#include <vector>

#include "core/ScriptableSingleton.h"
#include "platform/IPlayServices.h"

namespace Orrindale::Kestova::Services {

class AchievementSystem : public Orrindale::ScriptableSingleton<AchievementSystem> {
    ENGINE_ASSET(AchievementSystem)
public:
    // The first trophy of the career.
    static constexpr const char* FIRST_OF_MANY = "achievement_first_of_many";

    std::vector<platform::AchievementRecord> List;
    std::map<std::string, int> Index;
    bool Loaded = false;

    // The play services' player is signed in.
    static bool IsAuth();

    // Empties the lists and asks for the player's achievements; Loaded once they are in (also when
    // the service answers with an error: the lists stay empty). Signed out: Loaded at once.
    void LoadAchievements();
    // Reports 100% for a loaded achievement that is not completed yet, when signed in. A report
    // the service accepted marks the record completed, so it is not sent again.
    void Unlock(const std::string& id);

    // Reports made since the asset was loaded (tests, the development overlay).
    int Reports() const { return reports_; }

private:
    int generation_ = 0;  // answers of an earlier load are dropped
    int reports_ = 0;
};

}  // namespace Orrindale::Kestova::Services
