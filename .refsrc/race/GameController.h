#pragma once
// The race skeleton of a track scene: the cars, the start countdown, the start and end lists, the
// revive bookkeeping and the static accessors every part of the race reads. DriftController adds
// the drift statistics, the game's controller (race/controller) traffic, damage and revives.
//
// Creation (Awake) marks this the scene's controller, puts "mark the race ended" first on the end
// list, starts the countdown, finds the scene's cars and, when the menus left a race in
// WorldLoading, replaces them (and the builder's placeholder) by the chosen car at the first start
// position. The countdown runs in scaled time; the start callbacks still see the race as not
// started. Its fixed steps run after the cars' and drivers' (kExecutionOrder).
#include <vector>

#include "car/handling/CarController.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class CarPreset;

struct ReviveData {
    bool IsAvailable = false;
    bool IsPending = false;
    bool IsTimerRunning = false;
    float Timer = 0.0f;  // seconds until the offer shows
};

class GameController : public engine::Component {
public:
    // After the cars and their drivers (0), before the traffic spawner.
    static constexpr int kExecutionOrder = 100;

    // ---- Scene data ----
    engine::Ref<engine::GameObject> CountdownObject;  // shows the start countdown
    float CountdownTime = 3.0f;                       // seconds from the scene's start to the race's
    float DellayCountdownShowHide = 1.0f;             // seconds the countdown stays after the start
    std::vector<engine::Ref<engine::GameObject>> CarPositions;  // the first is the player's
    std::vector<::CarPreset*> AvailableAiCars;                  // unused: races have no opponents
    // An object the scene builder left where the player's car goes; removed with the cars found.
    engine::Ref<engine::GameObject> Placeholder;

    ReviveData Revive;
    bool m_GameIsEnded = false;
    bool m_RaceIsStarted = false;
    engine::CallbackList<> m_OnStartRaceAction;
    engine::CallbackList<> m_OnEndRaceAction;
    std::vector<engine::Ref<::CarController>> m_AllCars;
    engine::Ref<::CarController> m_PlayerCar;

    GameController();
    GameController(const GameController&) = delete;
    GameController& operator=(const GameController&) = delete;
    ~GameController() override;

    // ---- Static accessors: the running scene's controller (absent-safe) ----
    static GameController* Instance();
    static bool RaceIsStarted();
    static bool RaceIsEnded();
    static ::CarController* PlayerCar();
    static std::vector<::CarController*> AllCars();
    static bool ReviveIsPending();
    // Time stands still (the time scale is 0 within float rounding) or a revive is pending.
    static bool InPause();
    // The controller's lists; with no controller a spare pair of this engine's, never run.
    static engine::CallbackList<>& OnStartRaceAction();
    static engine::CallbackList<>& OnEndRaceAction();

    // ---- Operations (callers: the out-of-bounds volume, the revive popup, event controllers) ----
    virtual void EndRaceInProgress() {}
    virtual void PlayerOutOfBounds() {}
    virtual void RevivePlayer() {}
    virtual void PauseRace() {}
    virtual void ResumeRace() {}

protected:
    void Awake() override;
    // Builds the race's car at `origin` from WorldLoading.PlayerCar; null (logged) when it cannot.
    virtual ::CarController* InitPlayerCar(engine::GameObject& origin);
    virtual engine::Routine CountdownRoutine();
    virtual void RaceStarted() {}
    void OnDestroy() override;

private:
    void MarkEnded() { m_GameIsEnded = true; }
    void FindCars();
};
