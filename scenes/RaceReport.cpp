#include "scenes/RaceReport.h"

#include <cmath>
#include <cstdio>

#include <fmt/format.h>

#include "car/TrafficStatistics.h"
#include "car/WorldLoading.h"
#include "car/definition/CarPreset.h"
#include "car/definition/DataCarPreset.h"
#include "car/handling/CarController.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "race/EarnedCoinsCoeficients.h"
#include "race/controller/GameController.h"
#include "road/TrackData.h"
#include "scenes/CarCatalog.h"

namespace kestova::scenes {

namespace {

using Controller = Orrindale::Kestova::Controller::GameController;

std::string Quote(std::string_view text) {
    std::string out(1, '"');
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20)
                    out += fmt::format("\\u{:04x}", static_cast<unsigned char>(c));
                else
                    out += c;
        }
    }
    out.push_back('"');
    return out;
}

// The shortest text that reads back to the same float; null for what JSON cannot hold.
std::string Number(float value) {
    return std::isfinite(value) ? fmt::format("{}", value) : std::string("null");
}

std::string TrackModeName(int mode) {
    static constexpr const char* kNames[] = {"Standard", "Training", "LongDrift", "GoldenGates",
                                             "SilverGates"};
    return mode >= 1 && mode <= 5 ? kNames[mode - 1] : std::to_string(mode);
}

std::string ChoiceName(Controller::ReviveChoice choice) {
    switch (choice) {
        case Controller::ReviveChoice::Advert:
            return Quote("Advert");
        case Controller::ReviveChoice::Gold:
            return Quote("Gold");
        case Controller::ReviveChoice::Declined:
            return Quote("Declined");
        case Controller::ReviveChoice::Expired:
            return Quote("Expired");
        case Controller::ReviveChoice::None:
            break;
    }
    return "null";
}

// Builds {"key":value,...} in the order the keys are added.
class Object {
public:
    Object& Add(std::string_view key, const std::string& raw) {
        text_.append(text_.empty() ? "{" : ",");
        text_.append(Quote(key));
        text_.push_back(':');
        text_.append(raw);
        return *this;
    }
    Object& Add(std::string_view key, int value) { return Add(key, std::to_string(value)); }
    Object& Add(std::string_view key, float value) { return Add(key, Number(value)); }
    Object& Add(std::string_view key, bool value) { return Add(key, std::string(value ? "true" : "false")); }
    Object& Text(std::string_view key, std::string_view value) { return Add(key, Quote(value)); }
    std::string Close() const { return text_.empty() ? "{}" : text_ + "}"; }

private:
    std::string text_;
};

}  // namespace

bool RaceReport::Attach(engine::Engine& engine) {
    Controller* controller = Controller::Current();
    if (controller == nullptr) return false;
    attached_ = true;
    RaceAnalytics::Taps().AddListener("RaceReport", [this](const RaceAnalyticsDelivery& d) {
        if (!written_) deliveries_.push_back(d);
    });
    controller->m_OnStartRaceAction.AddListener("RaceReport", [this] { OnRaceStart(); });
    if (CarStatisticsDriftRegime* stats = controller->PlayerCarStatistics)
        stats->CoinsEarned.AddListener("RaceReport", [this](int) { coinsEarned_ = true; });
    (void)engine;
    return true;
}

void RaceReport::OnRaceStart() {
    if (Controller* controller = Controller::Current())
        controller->m_OnEndRaceAction.AddListener("RaceReport", [this] { OnRaceEnd(); });
}

void RaceReport::OnRaceEnd() {
    if (written_ || ended_) return;
    Controller* controller = Controller::Current();
    CarStatisticsDriftRegime* stats = controller != nullptr ? controller->PlayerCarStatistics : nullptr;
    if (stats != nullptr && !coinsEarned_) {
        if (auto* coefficients =
                engine::Resources::Load<EarnedCoinsCoeficients>(EarnedCoinsCoeficients::kAssetPath))
            stats->ComputeEarnedCoins(coefficients->BestDriftScore, coefficients->TotalDriftScore,
                                      coefficients->CloseOvertakes, coefficients->DistancePercents,
                                      coefficients->MaxMultiplier);
        coinsEarned_ = true;
    }
    ended_ = true;
}

void RaceReport::Flush() {
    if (!ended_ || written_) return;
    written_ = true;
    if (Write) Write(Line(false));
}

void RaceReport::WriteQuit() {
    Flush();
    if (!attached_ || written_) return;
    written_ = true;
    if (Write) Write(Line(true));
}

std::string RaceReport::Line(bool quit) const {
    const Controller* controller = Controller::Current();
    const CarStatisticsDriftRegime* stats = controller != nullptr ? controller->PlayerCarStatistics : nullptr;
    const WorldLoading& loading = WorldLoading::Current();
    const engine::Scene* scene = engine::Engine::Current().activeScene();
    const std::string sceneName = scene != nullptr ? scene->name() : std::string();

    const Orrindale::Kestova::TrackData* track = Orrindale::Kestova::TrackData::FindByScene(sceneName);
    Object trackObject;
    trackObject.Add("Id", track != nullptr ? std::to_string(track->Id) : std::string("null"))
        .Text("Scene", sceneName);
    const int carId = RaceLink::CurrentOrDefault().RaceCarId();
    const ::CarPreset* preset = loading.PlayerCar;
    if (preset == nullptr) preset = CarCatalog::Find(std::to_string(carId));
    Object carObject;
    carObject.Add("Id", carId)
        .Add("Caption", preset != nullptr ? Quote(preset->CarCaption()) : std::string("null"));

    Object line;
    line.Add("Track", trackObject.Close())
        .Add("Car", carObject.Close())
        .Text("GameMode", GameModeName(loading.GameMode))
        .Text("TrackMode", TrackModeName(loading.TrackMode))
        .Text("MaxTrafficCars", MaxTrafficCarsName(loading.MaxTrafficCars))
        .Add("Seed", std::to_string(Seed));
    const RaceEndReason reason =
        quit || controller == nullptr ? RaceEndReason::Quit : controller->EndReason();
    line.Text("EndReason", RaceEndReasonName(reason))
        .Text("CrashSource", controller != nullptr ? CollisionSourceName(controller->CrashSource()) : "None");
    Object revive;
    revive.Add("Offered", controller != nullptr && controller->ReviveOffered())
        .Add("Choice", controller != nullptr ? ChoiceName(controller->Choice) : std::string("null"));
    line.Add("Revive", revive.Close());

    const auto statInt = [&](int CarStatisticsDriftRegime::*field) {
        return stats != nullptr ? stats->*field : 0;
    };
    const auto statFloat = [&](float CarStatisticsDriftRegime::*field) {
        return stats != nullptr ? stats->*field : 0.0f;
    };
    line.Add("RaceTime", stats != nullptr ? stats->RaceTime : 0.0f)
        .Add("RaceProgressPercents", stats != nullptr ? stats->RaceProgressPercents() : 0)
        .Add("TotalScore", statFloat(&CarStatisticsDriftRegime::TotalScore))
        .Add("BestScore", statFloat(&CarStatisticsDriftRegime::BestScore))
        .Add("CloseOvertakes", statInt(&CarStatisticsDriftRegime::CloseOvertakes))
        .Add("Collisions", statInt(&CarStatisticsDriftRegime::Collisions))
        .Add("MaxMultiplier", statInt(&CarStatisticsDriftRegime::MaxMultiplier))
        .Add("CarMultiplier", stats != nullptr ? stats->CarMultiplier() : 1.0f)
        .Add("TrackMultiplier", stats != nullptr ? stats->TrackMultiplier() : 1.0f);
    const std::pair<const char*, int CarStatisticsDriftRegime::*> coins[] = {
        {"BestScoreCoins", &CarStatisticsDriftRegime::BestScoreCoins},
        {"TotalScoreCoins", &CarStatisticsDriftRegime::TotalScoreCoins},
        {"CloseOvertakesCoins", &CarStatisticsDriftRegime::CloseOvertakesCoins},
        {"DistanceCoins", &CarStatisticsDriftRegime::DistanceCoins},
        {"MaxMultiplierCoins", &CarStatisticsDriftRegime::MaxMultiplierCoins},
        {"CarMultiplierCoins", &CarStatisticsDriftRegime::CarMultiplierCoins},
        {"TrackMultiplierCoins", &CarStatisticsDriftRegime::TrackMultiplierCoins},
        {"TotalCoins", &CarStatisticsDriftRegime::TotalCoins},
        {"BonusCoins", &CarStatisticsDriftRegime::BonusCoins},
        {"LeaderboardScore", &CarStatisticsDriftRegime::LeaderboardScore},
    };
    for (const auto& [key, field] : coins)
        line.Add(key, quit || stats == nullptr ? std::string("null") : std::to_string(stats->*field));

    const ::CarController* car = controller != nullptr ? controller->m_PlayerCar.get() : nullptr;
    line.Add("CurrentDurability", car != nullptr ? car->CurrentDurability : 0.0f)
        .Add("MaxDurability", controller != nullptr ? controller->Durability() : 0.0f);
    const TrafficStatistics* traffic = engine::FindService<TrafficStatistics>();
    line.Add("TrafficSpawned", traffic != nullptr ? traffic->TrafficSpawned() : 0)
        .Add("TrafficAliveMax", traffic != nullptr ? traffic->TrafficAliveMax() : 0)
        .Add("PoolInstances", traffic != nullptr ? traffic->PoolInstances() : 0);

    std::string analytics = "[";
    for (std::size_t i = 0; i < deliveries_.size(); ++i) {
        const RaceAnalyticsDelivery& d = deliveries_[i];
        Object parameters;
        for (const auto& [name, value] : d.parameters) parameters.Text(name, value);
        Object delivery;
        delivery.Text("Sink", d.sink == RaceAnalyticsDelivery::Sink::Game ? "game" : "engine")
            .Text("Kind", d.kind == RaceAnalyticsDelivery::Kind::Event ? "event" : "screen")
            .Text("Name", d.name)
            .Add("Parameters", parameters.Close());
        if (i > 0) analytics.push_back(',');
        analytics.append(delivery.Close());
    }
    line.Add("Analytics", analytics + "]");
    return line.Close();
}

}  // namespace kestova::scenes
