#pragma once
// The game's race controller: the drift race with traffic, damage, the health bar, the revive
// offer, the daily goals' hooks, the bought visual parts and the race's analytics. It is the race
// the lower layers see (RaceLink): the cameras follow its player car, the cars read its car id,
// the road's volumes and route progress tell it of falls and the finish.
//
// Damage applies in the Standard, GoldenGates and SilverGates modes; the daily goals hear every
// mode but Training. A crash (durability used up) offers one revive when the race is worth it
// (Revive::Check), else ends the race; after any end, further ends do nothing.
#include <memory>
#include <optional>

#include "car/RaceLink.h"
#include "core/events/VoidGameEvent.h"
#include "engine/core/AssetReference.h"
#include "engine/core/Ref.h"
#include "race/BonusCoins.h"
#include "race/CarCollision.h"
#include "race/CollisionSource.h"
#include "race/DamageSystem.h"
#include "race/DriftController.h"
#include "race/HealthEvent.h"
#include "race/RaceEndReason.h"
#include "race/Revive.h"
#include "race/ReviveStats.h"
#include "race/hud/HealthBar.h"

class IDailyTasks;
class BonusCoins;
namespace Orrindale::Kestova {
class Spawning;
}

namespace Orrindale::Kestova::Controller {

class GameController : public ::DriftController {
public:
    // The scene's traffic (the track builder provides it); the race hands it the player's car,
    // stops it at the end and at a revive offer, clears it on a revive and restarts it after.
    engine::Ref<::Orrindale::Kestova::Spawning> spawner;
    engine::AssetReference<::Revive> reviveConfig;
    engine::AssetReference<::BonusCoins> bonusConfig;  // the player's advert bonus
    engine::Ref<DamageSystem> damage;
    engine::Ref<HealthBar> healthbar;
    std::shared_ptr<Events::VoidGameEvent> OnRaceStart;
    std::shared_ptr<Events::VoidGameEvent> OnRevive;  // shows the revive popup
    ReviveStats race;
    ReviveStats records;
    int mode = 0;  // the race's TrackMode (0 plays as Standard)
    IDailyTasks* tasks = nullptr;
    // The remaining durability as a fraction; made with the controller, before the car is placed.
    std::shared_ptr<HealthEvent> OnHealthChange;
    // The track's id in the profile's records.
    int TrackId = 0;

    GameController();
    ~GameController() override;

    // The running scene's game controller; null without one.
    static GameController* Current();

    int BestDriftScore() const;
    int TotalDriftScore() const;
    int RaceProgressPercents() const;

    // ---- How it ended ----
    RaceEndReason EndReason() const { return endReason_; }
    // What the crash that ended the race (or offered the revive) ran into; None without a crash.
    CollisionSource CrashSource() const { return crashSource_; }
    bool ReviveOffered() const { return reviveOffered_; }
    // What the player did with the offer (the popup records it); None while nothing was chosen.
    enum class ReviveChoice { None, Advert, Gold, Declined, Expired };
    ReviveChoice Choice = ReviveChoice::None;
    // Ends a running race for `reason` (the first reason given is kept); nothing after an end.
    void EndRace(RaceEndReason reason);

    // ---- Operations ----
    void EndRaceInProgress() override;
    void PlayerOutOfBounds() override;
    void RevivePlayer() override;
    void PauseRace() override;
    void ResumeRace() override;
    void EndRaceByCrash(CollisionSource source);
    void OfferRevive();
    void StopAllCars();
    // A scored contact of the player's car (the damage hook).
    void DriftCanceled(const CarCollision& collision);
    // The player car's maximum durability: the chosen car's effective value, the car's own in a
    // scene opened directly; a value that is not positive and finite reads the car default (5).
    float Durability() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    ::CarController* InitPlayerCar(engine::GameObject& origin) override;
    void RaceStarted() override;
    // Every car's statistics are the race's (AI::CarStatistics): the advert bonus by bonusConfig.
    std::unique_ptr<CarStatisticsDriftRegime> CreateStatistics(::CarController& car) override;

private:
    class Link final : public RaceLink {
    public:
        explicit Link(GameController& owner) : owner_(owner) {}
        std::optional<CarMotion> PlayerCarMotion() const override;
        bool IsPlayerCar(const engine::GameObject& car) const override;
        bool RaceIsStarted() const override { return owner_.m_RaceIsStarted; }
        bool InPause() const override { return ::GameController::InPause(); }
        int LapsCount() const override;
        int RaceCarId() const override;
        bool Shadows() const override;
        void EndRace() override { owner_.EndRace(RaceEndReason::Finish); }
        void PlayerOutOfBounds() override { owner_.PlayerOutOfBounds(); }

    private:
        GameController& owner_;
    };

    void Hook(bool on);
    void AddDailyTaskHooks(bool on);
    void StopCar(::CarController& car);
    void LogFail(CollisionSource source);

    Link link_{*this};
    int directCarId_ = 0;  // a scene opened directly: the car id its stand-in race had
    RaceEndReason endReason_ = RaceEndReason::None;
    RaceEndReason pendingReason_ = RaceEndReason::None;
    CollisionSource crashSource_ = CollisionSource::None;
    bool reviveOffered_ = false;
    bool hooked_ = false;
    bool firstFrame_ = true;
};

}  // namespace Orrindale::Kestova::Controller
