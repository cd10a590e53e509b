/*
 * Gathers one race from the race controller, the traffic service and the results screen and turns
 * it into a single JSON object. Attach clears the previous race and hooks the listeners, the race
 * start adds the end listener, and the race end sees to the coins and sets ended_. Flush then
 * writes the line as soon as ResultsPending has nothing left to wait for. WriteQuit is the other
 * way out, and written_ keeps the two from both writing. Line reads the live objects, so its
 * values are those of the moment it is called; the analytics deliveries are collected along the
 * way.
 */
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
#include "engine/ui/Button.h"
#include "meta/results/RaceFinishedRoutine.h"
#include "meta/results/YourScore.h"
#include "meta/unlocks/Trophy.h"
#include "race/EarnedCoinsCoeficients.h"
#include "race/controller/GameController.h"
#include "road/TrackData.h"
#include "saves/PlayerProfile.h"
#include "saves/Profile.h"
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
                // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be
                // negative there, pass the test and be escaped as a control character.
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

// Modes count from 1, so 1 gives Standard and 5 gives SilverGates; 0 or 6 falls outside the table
// and comes out as its decimal number.
std::string TrackModeName(int mode) {
    static constexpr const char* kNames[] = {"Standard", "Training", "LongDrift", "GoldenGates",
                                             "SilverGates"};
    return mode >= 1 && mode <= 5 ? kNames[mode - 1] : std::to_string(mode);
}

// Returns finished JSON, a quoted name or a bare null, so it belongs in Object::Add; Text would
// quote it a second time.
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
    // Takes a value that is already JSON and inserts it unescaped. Empty text_ means no key yet,
    // so the first call opens the brace and later ones put a comma: Id 7, then Scene a, gives
    // {"Id":7,"Scene":"a"}. A repeated key is not caught.
    Object& Add(std::string_view key, const std::string& raw) {
        text_.append(text_.empty() ? "{" : ",");
        text_.append(Quote(key));
        text_.push_back(':');
        text_.append(raw);
        return *this;
    }
    Object& Add(std::string_view key, int value) { return Add(key, std::to_string(value)); }
    Object& Add(std::string_view key, float value) { return Add(key, Number(value)); }
    // A bare literal passed to Add would land here, because pointer to bool beats the conversion
    // to std::string, and "null" would be written as true. That is why callers spell out
    // std::string("null").
    Object& Add(std::string_view key, bool value) { return Add(key, std::string(value ? "true" : "false")); }
    Object& Text(std::string_view key, std::string_view value) { return Add(key, Quote(value)); }
    // The closing brace goes on a copy, so the object can still take keys afterwards. One without
    // keys gives {}.
    std::string Close() const { return text_.empty() ? "{}" : text_ + "}"; }

private:
    std::string text_;
};

}  // namespace

// Without a controller it returns before touching anything, so an earlier attachment stays as it
// was. The listeners capture this, so the report must stay at its address while they are
// registered.
bool RaceReport::Attach(engine::Engine& engine) {
    Controller* controller = Controller::Current();
    if (controller == nullptr) return false;
    Detach();
    // Set after Detach, which resets the flag; WriteQuit stays silent without it.
    attached_ = true;
    RaceAnalytics::Taps().AddListener("RaceReport", [this](const RaceAnalyticsDelivery& d) {
        if (!written_) deliveries_.push_back(d);
    });
    controller->m_OnStartRaceAction.AddListener("RaceReport", [this] { OnRaceStart(); });
    // If the game computes the coins itself, this flag tells OnRaceEnd not to do it again.
    if (CarStatisticsDriftRegime* stats = controller->PlayerCarStatistics)
        stats->CoinsEarned.AddListener("RaceReport", [this](int) { coinsEarned_ = true; });
    // The results screen hides until the race's end: found through its pace, which never hides.
    results_ = nullptr;
    if (auto* pacing = engine.FindObjectOfType<Orrindale::Kestova::RaceFinishedRoutine>())
        results_ = pacing->Score;
    return true;
}

// Attach calls this first, so a second race starts with empty deliveries and cleared flags, and
// its analytics are not recorded through two listeners.
void RaceReport::Detach() {
    if (attached_) RaceAnalytics::Taps().RemoveListener(engine::CallbackOp("RaceReport"));
    deliveries_.clear();
    coinsEarned_ = ended_ = written_ = attached_ = false;
    results_ = nullptr;
    bonusPressed_ = false;
    // Negative means the wait for the bonus button has not begun; 0 could be a real clock time.
    bonusWaitStart_ = -1.0;
}

Orrindale::Kestova::YourScore* RaceReport::Results() const {
    return results_.get();
}

// Tells Flush whether to hold the line for another frame. Without a results screen, or in a mode
// ResultsObject leaves out, there is nothing to wait for. Otherwise it waits for the payout and
// the landing of the coins, and then, if ClaimBonus is set, for the bonus. It is more than a
// query: it presses the bonus button and starts the grace timer.
bool RaceReport::ResultsPending() {
    Orrindale::Kestova::YourScore* score = results_.get();
    if (score == nullptr || ResultsObject().empty()) return false;
    if (!score->Paid().Computed || !score->CoinsLanded()) return true;
    if (!ClaimBonus) return false;
    const CarStatisticsDriftRegime* stats = score->Statistics();
    if (stats == nullptr || stats->BonusCoinsClaimed) return false;
    // A running claim holds the line. This is tested before bonusPressed_, since the press has
    // already happened by then and would otherwise end the wait too early.
    if (score->ClaimingBonusCoins) return true;
    const double now = engine::Engine::Current().clock.runTime;
    // Pressed once per attachment. Returning true gives the claim until the next call to show up
    // as running or claimed.
    if (score->BonusCoinsAvailable() && !bonusPressed_ && score->BonusCoins) {
        bonusPressed_ = true;
        score->BonusCoins->Press();
        return true;
    }
    // The advert was cancelled, or the button never enabled: the results go out without the bonus.
    if (bonusPressed_) return false;
    // The grace period runs from the first call that finds the button unavailable. If that is at
    // 12.0, the line is held until runTime reaches 12.0 + BonusGrace.
    if (bonusWaitStart_ < 0.0) bonusWaitStart_ = now;
    return now - bonusWaitStart_ < BonusGrace;
}

void RaceReport::OnRaceStart() {
    if (Controller* controller = Controller::Current())
        controller->m_OnEndRaceAction.AddListener("RaceReport", [this] { OnRaceEnd(); });
}

void RaceReport::OnRaceEnd() {
    // One race per attachment: a second end changes nothing until Attach resets the flags.
    if (written_ || ended_) return;
    Controller* controller = Controller::Current();
    CarStatisticsDriftRegime* stats = controller != nullptr ? controller->PlayerCarStatistics : nullptr;
    if (stats != nullptr && !coinsEarned_) {
        if (auto* coefficients =
                engine::Resources::Load<EarnedCoinsCoeficients>(EarnedCoinsCoeficients::kAssetPath))
            stats->ComputeEarnedCoins(coefficients->BestDriftScore, coefficients->TotalDriftScore,
                                      coefficients->CloseOvertakes, coefficients->DistancePercents,
                                      coefficients->MaxMultiplier);
        // Set even when the coefficients could not be loaded; the coin fields then keep whatever
        // the statistics hold.
        coinsEarned_ = true;
    }
    ended_ = true;
}

// Does nothing until OnRaceEnd has run, and may then hold the line over several frames while
// ResultsPending is true. Once the line is out, further calls are harmless.
void RaceReport::Flush() {
    if (!ended_ || written_) return;
    if (ResultsPending()) return;
    // Set before the callback, so a Write that calls back into Flush or WriteQuit cannot send a
    // second line. It is set even when Write is empty, so ResultsOut then reports true with
    // nothing delivered.
    written_ = true;
    if (Write) Write(Line(false));
}

// Skips ResultsPending, because a caller that is stopping has no later frames to wait for.
void RaceReport::WriteQuit() {
    if (!attached_ || written_) return;
    written_ = true;
    // A race that ended goes out with its results as they stand.
    if (Write) Write(Line(!ended_));
}

// Changes nothing in the report, so it can be called at any point in a race. Each source may be
// absent, and its keys are then still written with null, zero or a neutral value such as a
// multiplier of 1, which keeps the set of keys steady for readers.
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
    // The loaded preset comes first; the catalog, searched by the id as text, is the fallback when
    // no car was put into the loading data.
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
    // Without a controller there is no end reason to ask for, so the race counts as Quit even when
    // quit is false.
    const RaceEndReason reason =
        quit || controller == nullptr ? RaceEndReason::Quit : controller->EndReason();
    line.Text("EndReason", RaceEndReasonName(reason))
        .Text("CrashSource", controller != nullptr ? CollisionSourceName(controller->CrashSource()) : "None");
    Object revive;
    revive.Add("Offered", controller != nullptr && controller->ReviveOffered())
        .Add("Choice", controller != nullptr ? ChoiceName(controller->Choice) : std::string("null"));
    line.Add("Revive", revive.Close());

    // Takes a pointer to member, so the null check on the statistics stands in one place instead
    // of at every field.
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
    // Null rather than 0 for a race that was stopped, so a reader can tell "never computed" from
    // "earned nothing". LeaderboardScore follows the same rule.
    for (const auto& [key, field] : coins)
        line.Add(key, quit || stats == nullptr ? std::string("null") : std::to_string(stats->*field));

    const ::CarController* car = controller != nullptr ? controller->m_PlayerCar.get() : nullptr;
    line.Add("CurrentDurability", car != nullptr ? car->CurrentDurability : 0.0f)
        .Add("MaxDurability", controller != nullptr ? controller->Durability() : 0.0f);
    const TrafficStatistics* traffic = engine::FindService<TrafficStatistics>();
    line.Add("TrafficSpawned", traffic != nullptr ? traffic->TrafficSpawned() : 0)
        .Add("TrafficAliveMax", traffic != nullptr ? traffic->TrafficAliveMax() : 0)
        .Add("PoolInstances", traffic != nullptr ? traffic->PoolInstances() : 0);

    // Deliveries appear in the order they arrived, and their parameter values are written as
    // strings.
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
    // The one key that can be missing: when there are no results it is left out, not written as
    // null.
    if (const std::string results = ResultsObject(); !results.empty()) line.Add("Results", results);
    return line.Close();
}

// Empty means no results apply, either because there is no results screen or because the mode is
// neither Carrer nor Custom. Both Line and ResultsPending rely on that, so an object must not be
// returned for other modes.
std::string RaceReport::ResultsObject() const {
    namespace K = Orrindale::Kestova;
    const K::YourScore* score = results_.get();
    const int mode = WorldLoading::Current().GameMode;
    if (score == nullptr ||
        (mode != static_cast<int>(::GameMode::Carrer) && mode != static_cast<int>(::GameMode::Custom)))
        return {};
    const K::YourScore::Payout& paid = score->Paid();
    // Converts to text first, since a 64-bit unsigned value fits the int, float and bool overloads
    // of Add equally badly and the call would be ambiguous.
    const auto u64 = [](std::uint64_t v) { return std::to_string(v); };

    std::string items = "[";
    for (std::size_t i = 0; i < score->Trophies.Items.size(); ++i) {
        const K::PendingTrophy& item = score->Trophies.Items[i];
        Object entry;
        entry.Text("Type", K::TrophyName(item.Type)).Add("Reward", u64(item.Reward));
        if (i > 0) items.push_back(',');
        items.append(entry.Close());
    }
    Object trophies;
    trophies.Add("TotalReward", u64(score->Trophies.TotalReward)).Add("Items", items + "]");

    std::string pending = "null";
    if (paid.PendingUnlock) {
        Object unlock;
        unlock.Add("Id", u64(paid.PendingUnlock->Id))
            .Text("Type", paid.PendingUnlock->Type == K::Saves::ProfileUnlockType::TrackCategory
                              ? "TrackCategory"
                              : "Track");
        pending = unlock.Close();
    }

    Object coins;
    // Worked out from the parts, not read back from the profile: 1000 before, 50 for trophies, 300
    // for the race and no bonus give 1350.
    const std::uint64_t after = paid.Before + paid.Trophies + paid.Race + paid.Bonus;
    coins.Add("Before", u64(paid.Before))
        .Add("Trophies", u64(paid.Trophies))
        .Add("Race", u64(paid.Race))
        .Add("Bonus", u64(paid.Bonus))
        .Add("After", u64(after));

    // Both stay null until the payout has updated the records, so an all-false set of new records
    // means they were compared and none was beaten.
    std::string newRecords = "null", records = "null";
    if (paid.RecordsUpdated) {
        Object n;
        n.Add("SingleDrift", paid.NewRecords.SingleDrift)
            .Add("AllDrifts", paid.NewRecords.AllDrifts)
            .Add("Time", paid.NewRecords.Time)
            .Add("Overtakes", paid.NewRecords.Overtakes)
            .Add("Distance", paid.NewRecords.Distance)
            .Add("Coins", paid.NewRecords.Coins);
        newRecords = n.Close();
        const K::Saves::ProfileRecords& r = paid.Records;
        Object entry;
        entry.Add("TrackId", static_cast<int>(r.TrackId))
            .Add("CarId", static_cast<int>(r.CarId))
            .Add("SingleDrift", u64(r.SingleDrift))
            .Add("AllDrifts", u64(r.AllDrifts))
            .Add("Time", u64(r.Time))
            .Add("Overtakes", u64(r.Overtakes))
            .Add("Distance", static_cast<int>(r.Distance))
            .Add("Coins", u64(r.Coins));
        records = entry.Close();
    }
    const CarStatisticsDriftRegime* stats = score->Statistics();
    Object board;
    board.Add("Id", paid.Leaderboard.empty() ? std::string("null") : Quote(paid.Leaderboard))
        .Add("Score", stats != nullptr ? stats->LeaderboardScore : 0)
        .Add("Posted", paid.Posted);

    // The profile may be absent; its two fields then read 0.
    const auto& profile = K::Saves::PlayerProfile::CurrentProfile();
    Object results;
    results.Text("GameMode", GameModeName(mode))
        .Text("State", K::AnimationStateName(score->State))
        .Add("Trophies", trophies.Close())
        .Add("JustUnlockedNext", score->JustUnlockedNext)
        .Add("PendingUnlock", pending)
        .Add("Coins", coins.Close())
        .Add("BonusCoinsClaimed", stats != nullptr && stats->BonusCoinsClaimed)
        .Add("NewRecords", newRecords)
        .Add("Records", records)
        .Add("Leaderboard", board.Close())
        .Add("InitialMainMenuScreen", profile ? profile->InitialMainMenuScreen : 0)
        .Add("LastCategoryId", profile ? u64(profile->LastCategoryId) : std::string("0"));
    return results.Close();
}

}  // namespace kestova::scenes
