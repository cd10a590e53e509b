/*
 * Runs a drift race from car placement to its end, tying damage, the revive offer, traffic, daily
 * tasks and analytics together. A scored contact reaches DriftCanceled, which lowers durability
 * and at zero calls EndRaceByCrash; that either ends the race or starts an offer. During an offer
 * Revive.IsPending blocks further crashes while Update counts down to the popup event;
 * RevivePlayer restores the car, and ResumeRace clears the flag and restarts traffic. Ends other
 * than a finish pass through EndRaceInProgress, and both routes run m_OnEndRaceAction, whose
 * listener StopAllCars halts the cars.
 */
#include "race/controller/GameController.h"

#include <cmath>

#include <fmt/format.h>

#include "car/WorldLoading.h"
#include "car/autopilot/Autopilot.h"
#include "car/camera/CameraController.h"
#include "car/definition/CarConfig.h"
#include "car/definition/CarPreset.h"
#include "car/handling/CarController.h"
#include "car/input/UserControl.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "race/BonusCoins.h"
#include "race/CarStatistics.h"
#include "race/EngineSmokes.h"
#include "race/IDailyTasks.h"
#include "race/IRaceVisuals.h"
#include "race/RaceAnalytics.h"
#include "road/Spawning.h"
#include "saves/PlayerProfile.h"

namespace Orrindale::Kestova::Controller {

namespace {

constexpr int kStandard = 1;
constexpr int kTraining = 2;
constexpr int kLongDrift = 3;

std::string ActiveSceneName() {
    const engine::Scene* scene = engine::Engine::Current().activeScene();
    return scene != nullptr ? scene->name() : std::string();
}

// Stored u32 records read as ints, saturating.
int RecordToInt(std::uint32_t value) {
    // A plain cast would turn 4000000000 into -294967296, a record that any run beats.
    return value > static_cast<std::uint32_t>(std::numeric_limits<int>::max())
               ? std::numeric_limits<int>::max()
               : static_cast<int>(value);
}

}  // namespace

GameController::GameController() = default;

GameController::~GameController() = default;

GameController* GameController::Current() {
    // The base class holds the instance, which may be another kind of controller; the cast then
    // gives null, so callers must check.
    return dynamic_cast<GameController*>(::GameController::Instance());
}

int GameController::BestDriftScore() const {
    return PlayerCarStatistics != nullptr ? PlayerCarStatistics->BestDriftScore() : 0;
}

int GameController::TotalDriftScore() const {
    return PlayerCarStatistics != nullptr ? PlayerCarStatistics->TotalScoreInt() : 0;
}

int GameController::RaceProgressPercents() const {
    return PlayerCarStatistics != nullptr ? PlayerCarStatistics->RaceProgressPercents() : 0;
}

void GameController::Awake() {
    // Made anew here, while the two events below keep one assigned beforehand. InitPlayerCar links
    // this very object to the engine smokes, so replacing it later would leave them listening to
    // the old one.
    OnHealthChange = std::make_shared<HealthEvent>();
    if (!OnRaceStart) OnRaceStart = std::make_shared<Events::VoidGameEvent>();
    if (!OnRevive) OnRevive = std::make_shared<Events::VoidGameEvent>();
    if (!reviveConfig) reviveConfig.Load(::Revive::kAssetPath);
    if (!bonusConfig) bonusConfig.Load(::BonusCoins::kAssetPath);
    // A scene opened directly keeps the car its stand-in race placed, and that car's upgrades.
    if (const RaceLink* before = RaceLink::Current()) directCarId_ = before->RaceCarId();
    mode = WorldLoading::Current().TrackMode;
    tasks = engine::FindService<IDailyTasks>();
    // Provided only after the earlier link's car id was read above, because from here on this
    // controller is the race that others look up. OnDestroy withdraws it again.
    engine::Engine::Current().Services().Provide<RaceLink>(link_, this);
    DriftController::Awake();
    // Hooking the end list rather than each ending method means a finish and a forced end both
    // stop the cars.
    m_OnEndRaceAction.AddListener(this, &GameController::StopAllCars);
    race = ReviveStats{};
    records = ReviveStats{};
}

void GameController::OnDestroy() {
    engine::Engine::Current().Services().Withdraw<RaceLink>(link_);
    DriftController::OnDestroy();
}

void GameController::OnEnable() {
    Hook(true);
}

void GameController::OnDisable() {
    Hook(false);
}

// Subscribes to or leaves the player statistics' events according to mode. Training gets no hooks,
// long drift gets the daily tasks only, and the other modes get damage as well. Mode 0 counts as
// standard.
void GameController::Hook(bool on) {
    // hooked_ keeps a repeated enable from subscribing twice. Without statistics the flag stays
    // unchanged, so a later call can still make the connection.
    if (PlayerCarStatistics == nullptr || hooked_ == on) return;
    hooked_ = on;
    const int m = mode == 0 ? kStandard : mode;
    if (m != kTraining) AddDailyTaskHooks(on);
    if (m != kTraining && m != kLongDrift) {
        if (on)
            PlayerCarStatistics->DriftCanceled.AddListener(this, &GameController::DriftCanceled);
        else
            PlayerCarStatistics->DriftCanceled.RemoveListener(this, &GameController::DriftCanceled);
    }
}

void GameController::AddDailyTaskHooks(bool on) {
    CarStatisticsDriftRegime& stats = *PlayerCarStatistics;
    // Removal finds each listener by owner and name, so the names here must match those used for
    // adding below.
    if (!on) {
        stats.SingleDriftScored.RemoveListener(this, "DailyTasks.Drift");
        stats.CloseOvertakesChanged.RemoveListener(this, "DailyTasks.Overtake");
        stats.MultiplierChanged.RemoveListener(this, "DailyTasks.Multiplier");
        stats.RaceProgressChanged.RemoveListener(this, "DailyTasks.Distance");
        stats.CoinsEarned.RemoveListener(this, "DailyTasks.Coins");
        return;
    }
    // Looked up when each event comes, so a manager provided after the race began still hears it.
    const auto daily = [] { return engine::FindService<IDailyTasks>(); };
    stats.SingleDriftScored.AddListener(this, "DailyTasks.Drift", [daily](int points) {
        if (IDailyTasks* t = daily()) t->Drift(points);
    });
    stats.CloseOvertakesChanged.AddListener(this, "DailyTasks.Overtake", [daily] {
        if (IDailyTasks* t = daily()) t->Overtake();
    });
    stats.MultiplierChanged.AddListener(this, "DailyTasks.Multiplier", [daily](int value) {
        if (IDailyTasks* t = daily()) t->Multiplier(value);
    });
    stats.RaceProgressChanged.AddListener(this, "DailyTasks.Distance", [daily](int percent) {
        if (IDailyTasks* t = daily()) t->Distance(percent);
    });
    stats.CoinsEarned.AddListener(this, "DailyTasks.Coins", [daily](int amount) {
        if (IDailyTasks* t = daily()) t->Coins(amount);
    });
}

void GameController::Start() {
    // Only the standard mode starts its daily tasks afresh; the other modes leave them as they
    // are.
    if (mode == kStandard || mode == 0)
        if (IDailyTasks* t = engine::FindService<IDailyTasks>()) t->ResetTasks();
}

::CarController* GameController::InitPlayerCar(engine::GameObject& origin) {
    ::CarController* car = ::GameController::InitPlayerCar(origin);
    if (car == nullptr) return nullptr;
    const ::CarPreset* preset = WorldLoading::Current().PlayerCar;
    if (IRaceVisuals* visuals = engine::FindService<IRaceVisuals>()) {
        visuals->InstallPending(*preset);
        visuals->Apply(*preset, car->gameObject());
    }
    // A scene opened directly keeps its road to itself: traffic comes with a race from the menus
    // (or the command line's --race).
    if (!spawner && WorldLoading::Current().HasLoadingParams()) spawner = engine::FindService<Spawning>();
    // A spawner assigned beforehand is kept, and it too is given the player's car here.
    if (spawner) spawner->Init(*car);
    if (auto* smokes = car->gameObject().GetComponentInChildren<EngineSmokes>(true)) {
        // Linked before being switched on, so the smokes already have the health event when they
        // start.
        smokes->Link(OnHealthChange);
        smokes->gameObject().SetActive(true);
        smokes->SetEnabled(true);
    }
    return car;
}

std::unique_ptr<CarStatisticsDriftRegime> GameController::CreateStatistics(::CarController& car) {
    return std::make_unique<AI::CarStatistics>(car, Race(), bonusConfig.get());
}

void GameController::RaceStarted() {
    OnRaceStart->Dispatch();
    const WorldLoading& loading = WorldLoading::Current();
    RaceAnalytics::Event("LevelStart", {{"Id", std::to_string(link_.RaceCarId())},
                                        {"Name", ActiveSceneName()},
                                        {"Difficulty", MaxTrafficCarsName(loading.MaxTrafficCars)},
                                        {"Mode", GameModeName(loading.GameMode)}});
}

// Takes the chosen preset's value, else the placed car's, else the config default. DriftCanceled
// divides by the result, so it must be positive and finite.
float GameController::Durability() const {
    const ::CarPreset* preset = WorldLoading::Current().PlayerCar;
    float durability = preset != nullptr ? preset->GetDurability()
                       : m_PlayerCar     ? m_PlayerCar->MaxDurability()
                                         : ::CarConfig{}.MaxDurability;
    // Written as a negated comparison so that NaN, for which every ordering test is false, is
    // caught along with zero and negatives; isfinite adds infinity.
    if (!(durability > 0.0f) || !std::isfinite(durability)) {
        engine::Log::Error(fmt::format("The race car's durability {} is not a positive number; using {}",
                                       durability, ::CarConfig{}.MaxDurability));
        durability = ::CarConfig{}.MaxDurability;
    }
    return durability;
}

// Takes the contact's damage off the car and reports what is left as a fraction. With a durability
// of 5 and damage of 1 on an intact car, the bar loses 0.2, the car drops to 4 and listeners get
// 0.8. Without a damage system the amount is 0, yet the event still fires. Listeners hear the last
// value before the race ends.
void GameController::DriftCanceled(const CarCollision& collision) {
    if (!m_PlayerCar) return;
    const float durability = Durability();
    const float amount = damage ? damage->evaluate(collision) : 0.0f;
    if (healthbar) healthbar->ApplyDamage(amount / durability);
    m_PlayerCar->CurrentDurability -= amount;
    OnHealthChange->Invoke(m_PlayerCar->CurrentDurability / durability);
    if (m_PlayerCar->CurrentDurability <= 0.0f) EndRaceByCrash(collision.Source);
}

// Ends the race or offers a revive. Nothing happens before the start, after the end or while an
// offer is pending, so contacts during the offer cannot overwrite the stored figures or start a
// second one.
void GameController::EndRaceByCrash(CollisionSource source) {
    if (!m_RaceIsStarted || m_GameIsEnded || Revive.IsPending) return;
    race = ReviveStats{BestDriftScore(), TotalDriftScore(),
                       PlayerCarStatistics != nullptr ? PlayerCarStatistics->RaceProgress() : 0.0f};
    // Without a current profile the records stay zero, so any positive score or distance beats
    // them.
    records = ReviveStats{};
    if (Saves::PlayerProfile::CurrentProfile()) {
        const Saves::ProfileRecords& stored =
            Saves::PlayerProfile::FindRecords(static_cast<std::uint16_t>(TrackId));
        // The stored distance is in whole percent and the race's is a fraction: 45 becomes 0.45.
        records = ReviveStats{RecordToInt(stored.SingleDrift), RecordToInt(stored.AllDrifts),
                              static_cast<float>(stored.Distance) * 0.01f};
    }
    // Set before the choice below, so the source is known during an offer as well as after an end.
    crashSource_ = source;
    const ::Revive* config = reviveConfig.get();
    // OfferRevive clears IsAvailable and ResumeRace does not restore it, so a crash after a revive
    // goes straight to EndRace.
    if (config != nullptr && config->Check(race, records) && Revive.IsAvailable) {
        OfferRevive();
        return;
    }
    EndRace(RaceEndReason::Crash);
    // This is the only call to LogFail, so an end that does not come through here sends no
    // LevelFail.
    LogFail(source);
}

void GameController::LogFail(CollisionSource source) {
    const WorldLoading& loading = WorldLoading::Current();
    const RaceAnalytics::Parameters parameters{
        {"Id", std::to_string(link_.RaceCarId())},
        {"Name", ActiveSceneName()},
        {"Type", std::string(CollisionSourceName(source))},
        {"RaceProgressPercents", std::to_string(RaceProgressPercents())},
        {"Difficulty", MaxTrafficCarsName(loading.MaxTrafficCars)},
        {"Mode", GameModeName(loading.GameMode)}};
    // The engine's service gets the event first, the reverse of RaceAnalytics::Both, so listeners
    // see that order too.
    RaceAnalytics::EngineEvent("LevelFail", parameters);
    RaceAnalytics::Event("LevelFail", parameters);
}

// Puts the race on hold without ending it: the cars stop, but the end list does not run. The popup
// event waits for the timer in Update, and a missing config means no delay beyond the next update.
void GameController::OfferRevive() {
    const ::Revive* config = reviveConfig.get();
    Revive = ReviveData{.IsAvailable = false,
                        .IsPending = true,
                        .IsTimerRunning = true,
                        .Timer = config != nullptr ? config->DelayBeforeShow : 0.0f};
    reviveOffered_ = true;
    StopAllCars();
}

void GameController::Update() {
    if (!Revive.IsPending || !Revive.IsTimerRunning) return;
    Revive.Timer -= engine::Time::deltaTime();
    if (Revive.Timer <= 0.0f) {
        // Cleared before the dispatch so the popup event fires once per offer. IsPending stays
        // true, which keeps crashes blocked until ResumeRace. With Timer at 1.0 and frames of 0.4
        // seconds, the event comes on the third update.
        Revive.IsTimerRunning = false;
        Revive.Timer = 0.0f;
        OnRevive->Dispatch();
    }
}

void GameController::StopCar(::CarController& car) {
    // Until the traffic spawner holds stopped cars, the race holds its own: no input, brakes on.
    if (auto* input = car.gameObject().GetComponent<UserControl>()) input->SetEnabled(false);
    if (auto* pilot = car.gameObject().GetComponent<Autopilot>()) pilot->SetEnabled(false);
    // Both drivers are disabled first, so neither goes on writing input over this one.
    car.UpdateControls(0.0f, 0.0f, true, true);
}

void GameController::StopAllCars() {
    if (spawner) spawner->StopTraffic();
    if (m_PlayerCar) StopCar(*m_PlayerCar);
}

// A finish runs the end list directly, without forcing the statistics to close; other reasons go
// through EndRaceInProgress.
void GameController::EndRace(RaceEndReason reason) {
    if (m_GameIsEnded) return;
    // EndRaceInProgress takes no argument, so the reason travels in this field.
    pendingReason_ = reason;
    if (reason == RaceEndReason::Finish) {
        // The route's finish runs the end list itself.
        Revive.IsAvailable = false;
        endReason_ = reason;
        m_OnEndRaceAction.Invoke();
        return;
    }
    EndRaceInProgress();
}

void GameController::EndRaceInProgress() {
    if (m_GameIsEnded) return;
    // A direct call, with no reason left by EndRace, is recorded as Event.
    endReason_ = pendingReason_ != RaceEndReason::None ? pendingReason_ : RaceEndReason::Event;
    pendingReason_ = RaceEndReason::None;
    Revive.IsAvailable = false;
    // The statistics are closed before the end list runs, so its listeners read them after the
    // forced finish.
    for (const auto& stats : Statistics()) stats->ForceFinishRace();
    m_OnEndRaceAction.Invoke();
}

// In training a fall counts as a crash and can therefore earn a revive offer; in the other modes
// it ends the race at once.
void GameController::PlayerOutOfBounds() {
    if (m_GameIsEnded) return;
    if (mode == kTraining)
        EndRaceByCrash(CollisionSource::OutOfBounds);
    else
        EndRace(RaceEndReason::OutOfBounds);
}

// Restores position, durability, traffic, health display and camera, but leaves the race on hold.
// ResumeRace must follow to clear IsPending, give back the controls and start the traffic.
void GameController::RevivePlayer() {
    if (m_PlayerCar) {
        m_PlayerCar->ResetPosition();
        m_PlayerCar->ResetDurability();
    }
    if (spawner) spawner->ResetTraffic();
    if (healthbar) healthbar->SetHealth(1.0f);
    // The bar is set directly, so other health listeners, such as the smokes, need this event to
    // return to full health.
    OnHealthChange->Invoke(1.0f);
    if (auto* camera = ::CameraController::Instance()) camera->ResetPosition();
}

void GameController::PauseRace() {
    engine::Time::SetTimeScale(0.0f);
    engine::AudioListener::SetPause(true);
}

// Serves both a pause and a revive. Clearing IsPending lets crashes count again and also stops any
// offer countdown still running in Update.
void GameController::ResumeRace() {
    engine::Time::SetTimeScale(1.0f);
    engine::AudioListener::SetPause(false);
    Revive.IsPending = false;
    if (m_PlayerCar) m_PlayerCar->EnableUserControls();
    if (spawner) spawner->StartTraffic();
}

// Gives nothing until a player car exists. A car without a rigidbody still reports position and
// forward, with velocity left at its default.
std::optional<CarMotion> GameController::Link::PlayerCarMotion() const {
    const ::CarController* car = owner_.m_PlayerCar.get();
    if (car == nullptr) return std::nullopt;
    CarMotion motion;
    motion.position = car->transform().position();
    motion.forward = car->transform().forward();
    if (const auto* body = car->gameObject().GetComponent<engine::Rigidbody>())
        motion.velocity = body->velocity();
    return motion;
}

bool GameController::Link::IsPlayerCar(const engine::GameObject& car) const {
    const ::CarController* player = owner_.m_PlayerCar.get();
    // Compares object identity, so a child object of the player's car does not match.
    return player != nullptr && &player->gameObject() == &car;
}

int GameController::Link::LapsCount() const {
    return WorldLoading::Current().HasLoadingParams() ? WorldLoading::Current().LapsCount : 1;
}

int GameController::Link::RaceCarId() const {
    const ::CarPreset* preset = WorldLoading::Current().PlayerCar;
    // Without a chosen preset this is the id that Awake took from the earlier race link, or 0 if
    // there was none.
    return preset != nullptr ? preset->Id() : owner_.directCarId_;
}

bool GameController::Link::Shadows() const {
    return WorldLoading::Current().Shadows;
}

}  // namespace Orrindale::Kestova::Controller
