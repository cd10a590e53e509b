#pragma once
// Awards, when its object is destroyed (the main menu closing), every achievement the profile has
// earned: the first trophy, each configured category's unlock and all-gold, each configured car the
// player owns. What was earned while signed out reaches the play services after a sign-in this
// way; the achievement system leaves alone what is completed already.
//
// Categories and Cars are the scene's lists; left empty they are the career's categories and every
// car of the catalogue.
#include <vector>

#include "core/BaseBehaviour.h"
#include "engine/core/Ref.h"
#include "services/play/AchievementSystem.h"

namespace Orrindale::Kestova {

class TrackCategory;
namespace Data {
class CarPreset;
}

class BackAwardAchievements : public Orrindale::BaseBehaviour {
    ENGINE_COMPONENT(BackAwardAchievements)
public:
    engine::Ref<Services::AchievementSystem> Achievements;
    std::vector<engine::Ref<TrackCategory>> Categories;
    std::vector<engine::Ref<Data::CarPreset>> Cars;

    void Awake() override;
    void OnDestroy() override;
    void CheckDependencies() override;

    // What OnDestroy does, callable on its own.
    void Award();
};

}  // namespace Orrindale::Kestova
