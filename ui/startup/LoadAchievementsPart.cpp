#include "ui/startup/LoadAchievementsPart.h"

namespace Orrindale::Kestova {

void LoadAchievementsPart::CheckDependencies() {
    IsAssigned(Achievements, "Achievements");
}

engine::Routine LoadAchievementsPart::Execute() {
    if (!Achievements)
        Achievements = engine::Ref<Services::AchievementSystem>(Services::AchievementSystem::Instance());
    if (!Achievements) co_return;
    Achievements->LoadAchievements();
    // Signed out they are loaded at once: no frame is spent waiting.
    if (!Achievements->Loaded)
        co_await engine::WaitUntil([this] { return !Achievements || Achievements->Loaded; });
}

}  // namespace Orrindale::Kestova
