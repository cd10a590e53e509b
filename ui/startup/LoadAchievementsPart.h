#pragma once
// Start-up step: loads the player's achievements and waits until they are in.
#include "core/IntroPart.h"
#include "engine/core/Ref.h"
#include "services/play/AchievementSystem.h"

namespace Orrindale::Kestova {

class LoadAchievementsPart : public IntroPart {
    ENGINE_COMPONENT(LoadAchievementsPart)
public:
    engine::Ref<Services::AchievementSystem> Achievements;  // the game's one when not set

    engine::Routine Execute() override;
    void CheckDependencies() override;
};

}  // namespace Orrindale::Kestova
