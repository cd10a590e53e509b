/*
 * Takes a race scene from set-up to its start and answers static questions about it. Awake
 * provides the controller as a service, which Instance and through it the other static accessors
 * look up, and OnDestroy withdraws it. Awake also starts the countdown routine, which later runs
 * the start list, and fills the car list and the player's car, first from the scene and then, when
 * WorldLoading holds a race, from InitPlayerCar.
 */
#include "race/GameController.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "car/WorldLoading.h"
#include "car/builder/CarBuilder.h"
#include "car/definition/CarPreset.h"
#include "car/handling/CarController.h"
#include "car/input/PlayerControl.h"
#include "car/input/UserControl.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "race/PlayerCarMaker.h"

namespace {

// The lists the static accessors hand out while no controller runs: joined, never run.
struct NoRaceLists {
    engine::CallbackList<> start;
    engine::CallbackList<> end;
};

}  // namespace

GameController::GameController() {
    SetExecutionOrder(kExecutionOrder);
}

GameController::~GameController() = default;

GameController* GameController::Instance() {
    return engine::FindService<GameController>();
}

bool GameController::RaceIsStarted() {
    const GameController* c = Instance();
    return c != nullptr && c->m_RaceIsStarted;
}

bool GameController::RaceIsEnded() {
    const GameController* c = Instance();
    return c != nullptr && c->m_GameIsEnded;
}

::CarController* GameController::PlayerCar() {
    const GameController* c = Instance();
    return c != nullptr ? c->m_PlayerCar.get() : nullptr;
}

// Returns a fresh list of plain pointers with the empty refs left out, so it is meant for use at
// once, not for keeping.
std::vector<::CarController*> GameController::AllCars() {
    std::vector<::CarController*> cars;
    if (const GameController* c = Instance()) {
        cars.reserve(c->m_AllCars.size());
        for (const auto& car : c->m_AllCars)
            if (car) cars.push_back(car.get());
    }
    return cars;
}

bool GameController::ReviveIsPending() {
    const GameController* c = Instance();
    return c != nullptr && c->Revive.IsPending;
}

bool GameController::InPause() {
    // Zero within float rounding: |s| below a millionth of itself or eight of the smallest floats.
    const float scale = engine::Time::timeScale();
    // The second term matters at a scale of exactly 0: without it the test would be 0 < 0 and time
    // would count as running. At scale 1 the tolerance is 0.000001, so the test fails as it
    // should.
    const float tolerance =
        std::max(1e-6f * std::fabs(scale), 8.0f * std::numeric_limits<float>::denorm_min());
    return std::fabs(scale) < tolerance || ReviveIsPending();
}

engine::CallbackList<>& GameController::OnStartRaceAction() {
    if (GameController* c = Instance()) return c->m_OnStartRaceAction;
    // A listener that joins here stays on the spare list; it is not carried over to a controller
    // that appears later.
    return engine::Engine::Current().Services().Get<NoRaceLists>().start;
}

engine::CallbackList<>& GameController::OnEndRaceAction() {
    if (GameController* c = Instance()) return c->m_OnEndRaceAction;
    return engine::Engine::Current().Services().Get<NoRaceLists>().end;
}

void GameController::Awake() {
    engine::Engine::Current().Services().Provide<GameController>(*this, this);
    m_OnEndRaceAction.AddListener(this, &GameController::MarkEnded);
    StartRoutine(CountdownRoutine());
    // Needed even when a loaded race replaces these cars, because the list built here is what gets
    // destroyed further down.
    FindCars();

    for (const auto& position : CarPositions)
        if (position) position->SetActive(false);
    // The camera carries the one listener.
    for (const auto& car : m_AllCars)
        if (car)
            if (auto* listener = car->gameObject().GetComponent<engine::AudioListener>())
                engine::GameObject::Destroy(*listener);

    const WorldLoading& loading = WorldLoading::Current();
    // Without a loaded race the scene's own cars stay in play and Revive keeps its defaults, so no
    // revive is available.
    if (!loading.HasLoadingParams()) {
        if (!m_PlayerCar) engine::Log::Error("[Debug Scene] PlayerCar not found ");
        return;
    }
    for (const auto& car : m_AllCars)
        if (car) engine::GameObject::Destroy(car->gameObject());
    if (Placeholder) engine::GameObject::Destroy(*Placeholder);
    // Drops the refs to the cars just destroyed, so that the list holds nothing but the car built
    // next.
    m_AllCars.clear();
    m_PlayerCar = nullptr;
    if (!CarPositions.empty() && CarPositions.front()) {
        if (::CarController* car = InitPlayerCar(*CarPositions.front())) {
            m_PlayerCar = car;
            m_AllCars.emplace_back(car);
        }
    }
    // The list has at most one car by now, so one position is enough (1 >= 1, or 1 >= 0 when the
    // build failed). The error branch is reached when there are no positions at all.
    if (CarPositions.size() >= m_AllCars.size() && !CarPositions.empty()) {
        Revive = ReviveData{.IsAvailable = true};
    } else {
        engine::Log::Error(
            fmt::format("CarPositions less loaded cars count: CarPositions: {}, Loaded cars: {}",
                        CarPositions.size(), m_AllCars.size()));
    }
}

void GameController::OnDestroy() {
    engine::Engine::Current().Services().Withdraw<GameController>(*this);
}

void GameController::FindCars() {
    m_AllCars.clear();
    m_PlayerCar = nullptr;
    for (::CarController* car : engine::Engine::Current().FindObjectsOfType<::CarController>()) {
        // The search can still return cars already marked for destruction; they must not enter the
        // race.
        if (car->gameObject().IsBeingDestroyed()) continue;
        if (car->gameObject().GetComponent<UserControl>() != nullptr) {
            // The first car found with a UserControl stays the player's. A further one is logged
            // but still joins the list of all cars.
            if (m_PlayerCar)
                engine::Log::Error("CarControllers with UserControl script count > 1");
            else
                m_PlayerCar = car;
        }
        m_AllCars.emplace_back(car);
    }
}

::CarController* GameController::InitPlayerCar(engine::GameObject& origin) {
    const WorldLoading& loading = WorldLoading::Current();
    CarPose pose;
    pose.position = origin.transform().position();
    pose.rotation = origin.transform().rotation();
    engine::GameObject* car = nullptr;
    if (PlayerCarMaker* maker = engine::FindService<PlayerCarMaker>())
        car = maker->Make(*loading.PlayerCar, pose);
    else
        car = &CarBuilder::BuildCar(*loading.PlayerCar, pose);
    // Null can come from the maker alone, as BuildCar returns a reference.
    if (car == nullptr) {
        engine::Log::Error(fmt::format("The race's car {} could not be built", loading.PlayerCar->Id()));
        return nullptr;
    }
    // A maker may have fitted an input component already; the player's input is added just when
    // there is none.
    if (car->GetComponent<UserControl>() == nullptr) car->AddComponent<PlayerControl>();
    car->SetName(loading.PlayerName);
    auto* controller = car->GetComponent<::CarController>();
    if (controller == nullptr) {
        engine::Log::Error(fmt::format("The race's car {} has no car controller", loading.PlayerCar->Id()));
        return nullptr;
    }
    // The race measures the car along the route: a tracker from the scene's positioning system.
    controller->PositioningCar();
    controller->StartPosition = pose;
    controller->PlayerName = loading.PlayerName;
    return controller;
}

engine::Routine GameController::CountdownRoutine() {
    if (CountdownObject) CountdownObject->SetActive(true);
    co_await engine::WaitForSeconds(CountdownTime);
    // The order is part of the contract: the RaceStarted hook, then the listeners, then the flag,
    // so hook and listeners both still read the race as not started. With the default times the
    // flag is set after 3 seconds and the countdown object hides after 4.
    RaceStarted();
    m_OnStartRaceAction.Invoke();
    m_RaceIsStarted = true;
    co_await engine::WaitForSeconds(DellayCountdownShowHide);
    if (CountdownObject) CountdownObject->SetActive(false);
}
