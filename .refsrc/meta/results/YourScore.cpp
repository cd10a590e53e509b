/*
 * Takes a finished race from raw statistics to credited coins and an animated table. Init
 * subscribes to the race-end action; OnFinishRace computes the coins, awards trophies and passes
 * on to RaceFinished, or straight to ShowFinalScore, which pays, saves and starts the animation.
 * State then runs from None through Particles to Done: an animation event or Skip ends the
 * counting, and Update ends Particles. The profile is credited before the counting starts, so the
 * rolling numbers are display only, while paid_ notes what was really paid. Advert callbacks drive
 * the bonus, which opens once State is Done.
 */
#include "meta/results/YourScore.h"

#include <algorithm>
#include <limits>

#include "car/GameMode.h"
#include "car/MaxTrafficCars.h"
#include "car/RaceLink.h"
#include "car/WorldLoading.h"
#include "core/events/IntGameEvent.h"
#include "core/events/TrophyEvent.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "meta/results/CurrencyParticles.h"
#include "meta/results/RaceFinishedRoutine.h"
#include "meta/results/RaceScoreReporter.h"
#include "meta/results/ScoreWaiting.h"
#include "meta/unlocks/TrackCategory.h"
#include "meta/unlocks/UnlockSystem.h"
#include "platform/IPlayServices.h"
#include "race/CarStatisticsDriftRegime.h"
#include "race/DriftController.h"
#include "race/EarnedCoinsCoeficients.h"
#include "race/RaceAnalytics.h"
#include "road/TrackData.h"
#include "saves/PlayerProfile.h"
#include "saves/Profile.h"
#include "saves/SaveSystem.h"
#include "services/adverts/AdvertPreloader.h"
#include "services/adverts/RaceAdverts.h"
#include "ui/base/RollingNumber.h"
#include "ui/base/StringFormat.h"

namespace Orrindale::Kestova {

namespace {

using Saves::PlayerProfile;

// Clamps instead of wrapping: 3,000,000,000 becomes 2147483647.
int Saturate(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Negative values become 0 and values above 4294967295 become 4294967295, so -5 cannot turn into a
// huge unsigned number.
std::uint32_t SaturateU32(std::int64_t value) {
    return static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::uint32_t>::max()));
}

// The overflow test comes before the addition, because an unsigned sum that wrapped would look
// like a small valid number. With b at 10, an a above the maximum less 10 yields the maximum.
std::uint64_t AddSaturating(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max()
                                                             : a + b;
}

// What the race credits: never below 0 (the two multipliers can sum below 1).
std::uint64_t Credit(int coins) {
    return coins > 0 ? static_cast<std::uint64_t>(coins) : 0;
}

std::string ActiveSceneName() {
    const engine::Scene* scene = engine::Engine::Current().activeScene();
    return scene != nullptr ? scene->name() : std::string();
}

// Credit runs before the rounding, so a negative value is reported as if it were 0.
std::string Rounded(int value, std::uint64_t step) {
    return std::to_string(UnlockSystem::RoundToMultiple(Credit(value), step));
}

// Category is looked at before Track, so an entry with both is judged by its category.
// CreatePendingUnlock follows the same order, and the two must agree.
bool Eligible(const std::optional<Unlockable>& next) {
    if (!next) return false;
    if (next->Category != nullptr) return UnlockSystem::IsCategoryEligeble(next->Category);
    if (next->Track != nullptr) return UnlockSystem::IsTrackEligeble(*next->Track);
    return false;
}

// "LevelEndStats" and "BonusCoins" share these.
RaceAnalytics::Parameters StatsParameters(const CarStatisticsDriftRegime& stats) {
    return {{"Id", std::to_string(RaceLink::CurrentOrDefault().RaceCarId())},
            {"Name", ActiveSceneName()},
            {"BestScore", Rounded(stats.BestDriftScore(), 1000)},
            {"TotalScore", Rounded(stats.TotalScoreInt(), 1000)},
            {"CloseOvertakes", std::to_string(stats.CloseOvertakes)},
            {"RaceProgressPercents", std::to_string(stats.RaceProgressPercents())},
            {"Coins", Rounded(stats.TotalCoins, 5)},
            {"Bonus", Rounded(stats.BonusCoins, 5)}};
}

// Tested before the current profile is touched. Without a profile the screen still works, but no
// coins, trophies or records are written.
bool ProfileReady() {
    return PlayerProfile::CurrentProfile() != nullptr;
}

}  // namespace

// ---- Set-up ----

bool YourScore::RegisterEvents() {
    // The registering happens in the static's initialiser, so later calls just return the stored
    // true. The strings have to match the event names in the animation, or a row never rolls.
    static const bool registered = [] {
        using engine::AnimationEvents;
        AnimationEvents::Register<YourScore>("RollDistancePart", &YourScore::RollDistancePart);
        AnimationEvents::Register<YourScore>("RollOvertakesPart", &YourScore::RollOvertakesPart);
        AnimationEvents::Register<YourScore>("RollTotalScorePart", &YourScore::RollTotalScorePart);
        AnimationEvents::Register<YourScore>("RollCarMultiplierPart", &YourScore::RollCarMultiplierPart);
        AnimationEvents::Register<YourScore>("RollTrackMultiplierPart", &YourScore::RollTrackMultiplierPart);
        AnimationEvents::Register<YourScore>("TotalCoinParticles", &YourScore::TotalCoinParticles);
        return true;
    }();
    return registered;
}

void YourScore::Init() {
    // A second run would add the button listeners again, and one click on DailyGoalsButton could
    // then open the panel and close it at once.
    if (initialised_) return;
    initialised_ = true;
    ScoreWaiting::Register();
    RegisterEvents();
    Trophies = PendingTrophies{};
    if (!Game) Game = dynamic_cast<::DriftController*>(GameController::Instance());
    if (!Adverts) Adverts = engine::Engine::Current().FindObjectOfType<Adverts::RaceAdverts>();
    if (Track == nullptr) {
        Track = TrackData::FindByScene(ActiveSceneName());
    }
    if (BonusCoins) BonusCoins->onClick.AddListener(this, &YourScore::OnBonusCoinsClick);
    if (DailyGoalsButton) DailyGoalsButton->onClick.AddListener(this, &YourScore::ToggleDailyGoals);
    if (Back) Back->onClick.AddListener(this, &YourScore::ToggleDailyGoals);
    if (Exit) Exit->onClick.AddListener(this, &YourScore::ExitGame);
    if (Restart) Restart->onClick.AddListener(this, &YourScore::TryRestartGame);
    if (Game) Game->m_OnEndRaceAction.AddListener(this, &YourScore::OnFinishRace);
    // The screen stays hidden until ShowFinalScore activates it.
    gameObject().SetActive(false);
}

void YourScore::OnDestroy() {
    Listen(false);
    // The listener was added with a pointer to this object, so it must go before the object does,
    // or a later race end would call into freed memory.
    if (GameController* controller = GameController::Instance())
        controller->m_OnEndRaceAction.RemoveListener(this, &YourScore::OnFinishRace);
    if (Particles) Particles->OnRollStart.RemoveListener(this, &YourScore::RollBalance);
}

void YourScore::OnEnable() {
    Listen(true);
    RefreshBonusButton();
}

void YourScore::OnDisable() {
    Listen(false);
}

void YourScore::Listen(bool on) {
    // The flag pairs one AddListener with one RemoveListener. Without Adverts it stays false, so a
    // later OnEnable can still register once Init has found them.
    if (on == listening_ || !Adverts) return;
    if (on)
        Adverts->AddListener(*this);
    else
        Adverts->RemoveListener(*this);
    listening_ = on;
}

CarStatisticsDriftRegime* YourScore::Statistics() const {
    return Game ? Game->PlayerCarStatistics : nullptr;
}

int YourScore::DriftRowCoins(const CarStatisticsDriftRegime& stats) {
    // Widening the first term is enough: the additions run left to right, so the other two are
    // promoted to 64 bits as well and no int overflow can happen before Saturate.
    return Saturate(std::int64_t{stats.TotalScoreCoins} + stats.BestScoreCoins + stats.MaxMultiplierCoins);
}

// ---- The race's end ----

void YourScore::OnFinishRace() {
    CarStatisticsDriftRegime* stats = Statistics();
    if (stats == nullptr || paid_.Computed) return;
    // Set before anything is paid, so a second race-end call returns above and cannot award or
    // show the race twice.
    paid_.Computed = true;
    paid_.Before = ProfileReady() ? PlayerProfile::Coins() : 0;
    if (Track != nullptr) paid_.Leaderboard = Track->Leaderboard;
    // An asset assigned to Coeficients wins over the one loaded by path. With neither, the
    // computation still runs on zero weights, ahead of the trophies and the table that read the
    // statistics next.
    const EarnedCoinsCoeficients* coefficients = Coeficients;
    if (coefficients == nullptr)
        coefficients = engine::Resources::Load<EarnedCoinsCoeficients>(EarnedCoinsCoeficients::kAssetPath);
    if (coefficients != nullptr)
        stats->ComputeEarnedCoins(coefficients->BestDriftScore, coefficients->TotalDriftScore,
                                  coefficients->CloseOvertakes, coefficients->DistancePercents,
                                  coefficients->MaxMultiplier);
    else
        stats->ComputeEarnedCoins(0.0f, 0.0f, 0.0f, 0.0f, {});
    AwardTrophies(stats->LeaderboardScore);
    if (RaceFinished)
        RaceFinished->Play(Trophies);
    else
        ShowFinalScore();
}

void YourScore::AwardTrophies(std::int64_t score) {
    if (Track == nullptr || !ProfileReady()) return;
    if (WorldLoading::Current().GameMode != static_cast<int>(::GameMode::Carrer)) return;
    // Signed against unsigned in 64 bits: a negative score never reaches a threshold.
    if (score < std::int64_t{Track->BronzeTrophyScore}) return;
    // Eligibility is taken before the trophies are written and tested again afterwards on the same
    // entry. Only a change from not eligible to eligible creates a pending unlock, so one that was
    // already open is not announced again.
    const std::optional<Unlockable> next = UnlockSystem::NextUnlockable();
    const bool wasEligible = Eligible(next);
    // Held by reference, because award marks a trophy as held by writing through it. A copy would
    // let the same trophy pay again after the next race.
    Saves::ProfileTrophies& record = PlayerProfile::GetTrophies(static_cast<std::uint16_t>(Track->Id));

    std::uint64_t sum = 0;
    std::vector<Trophy> earned;
    // With thresholds 1000, 2000 and 3000 and bronze already held, a score of 2500 skips bronze,
    // pays silver and falls short of gold. A first race with that score pays bronze and silver
    // together. Keep the calls in rising order, since the popup takes the last item as the best.
    const auto award = [&](bool& held, std::uint32_t threshold, std::uint32_t reward, Trophy trophy) {
        if (held || score < std::int64_t{threshold}) return;
        held = true;
        sum += reward;
        Trophies.Items.push_back({trophy, reward});
        earned.push_back(trophy);
    };
    award(record.Bronze, Track->BronzeTrophyScore, Track->BronzeTrophyReward, Trophy::Bronze);
    award(record.Silver, Track->SilverTrophyScore, Track->SilverTrophyReward, Trophy::Silver);
    award(record.Gold, Track->GoldTrophyScore, Track->GoldTrophyReward, Trophy::Gold);

    const CarStatisticsDriftRegime* stats = Statistics();
    const std::string coins = Rounded(stats != nullptr ? stats->TotalCoins : 0, 5);
    // These events go out after the trophies are marked but before the rewards are credited below,
    // so a handler that runs at once still reads the old coin balance.
    for (const Trophy trophy : earned) {
        RaceAnalytics::Event(
            "Trophy",
            {{"Type", std::string(TrophyName(trophy))}, {"Name", ActiveSceneName()}, {"Coins", coins}});
        if (OnTrophyEarned != nullptr) OnTrophyEarned->Dispatch(static_cast<std::uint8_t>(trophy), Track);
    }
    if (next && !wasEligible && Eligible(next)) {
        CreatePendingUnlock(*next);
        // TryRestartGame reads this to leave out the RemindUnlock popup after a race that has just
        // earned the unlock.
        JustUnlockedNext = true;
    }
    // Only the total for display is capped at 32 bits. The profile gets the full sum, which cannot
    // overflow since it adds at most three 32-bit rewards.
    Trophies.TotalReward = SaturateU32(static_cast<std::int64_t>(std::min<std::uint64_t>(sum, UINT32_MAX)));
    PlayerProfile::Coins() = AddSaturating(PlayerProfile::Coins(), sum);
    paid_.Trophies = sum;
}

void YourScore::CreatePendingUnlock(const Unlockable& next) {
    if (!ProfileReady()) return;
    auto unlock = Saves::ProfilePendingUnlock::Create();
    Saves::Profile& profile = PlayerProfile::Current();
    // The unlock's type, the menu screen and the remembered category are set together, so the menu
    // opens where the new entry is. A track without a category leaves LastCategoryId at 0, and an
    // entry with neither is dropped before the profile changes.
    if (next.Category != nullptr) {
        unlock->Id = next.Category->Id;
        unlock->Type = Saves::ProfileUnlockType::TrackCategory;
        profile.InitialMainMenuScreen = 1;
        profile.LastCategoryId = 0;
    } else if (next.Track != nullptr) {
        unlock->Id = static_cast<std::uint32_t>(next.Track->Id);
        unlock->Type = Saves::ProfileUnlockType::Track;
        profile.InitialMainMenuScreen = 2;
        const TrackCategory* category = next.Track->Category.get();
        profile.LastCategoryId = category != nullptr ? category->Id : 0;
    } else {
        return;
    }
    // Copied first, because the next line moves the object into the profile and leaves the pointer
    // empty.
    paid_.PendingUnlock = *unlock;
    profile.PendingUnlocks.push_back(std::move(unlock));
}

void YourScore::ShowFinalScore() {
    CarStatisticsDriftRegime* stats = Statistics();
    gameObject().SetActive(true);
    if (stats == nullptr) return;
    // Each call adds the race's coins to the profile, so call it once per race. A total of -40
    // credits 0 and takes nothing away.
    paid_.Race = Credit(stats->TotalCoins);
    if (ProfileReady()) PlayerProfile::Coins() = AddSaturating(PlayerProfile::Coins(), paid_.Race);
    if (Particles) Particles->Delay();

    // The texts are optional: a layout that leaves one out loses that cell and nothing else.
    const auto set = [](const engine::Ref<engine::Text>& text, const std::string& value) {
        if (text) text->text = value;
    };
    set(DriftScore, StringFormat::Score(stats->TotalScoreInt()));
    set(DriftScoreCoins, StringFormat::Coins(DriftRowCoins(*stats)));
    set(CloseOvertakesCount, StringFormat::Score(stats->CloseOvertakes));
    set(CloseOvertakesCoins, StringFormat::Coins(stats->CloseOvertakesCoins));
    set(DistancePercents, StringFormat::RaceProgress(static_cast<float>(stats->RaceProgressPercents())));
    set(DistanceCoins, StringFormat::Coins(stats->DistanceCoins));
    set(CarMultiplier, StringFormat::Multiplier(stats->CarMultiplier()));
    set(CarMultiplierCoins, StringFormat::Coins(stats->CarMultiplierCoins));
    set(TrackMultiplier, StringFormat::Multiplier(stats->TrackMultiplier()));
    set(TrackMultiplierCoins, StringFormat::Coins(stats->TrackMultiplierCoins));
    if (BonusCoinsAmount) BonusCoinsAmount->SetNumber(stats->BonusCoins, 0.0f, 0.0f);

    // Has to run before Save, or a new record would wait for some later save. Custom races keep no
    // records and post no score.
    if (WorldLoading::Current().GameMode == static_cast<int>(::GameMode::Carrer)) UpdateRecords(*stats);
    RefreshBonusButton();
    Saves::SaveSystem::Save();

    // The running sums and their displays go back to 0 before the trigger, because the animation's
    // events add to them row by row.
    ScoreSum = 0;
    CoinsSum = 0;
    if (Score) Score->SetNumber(0, 0.0f, 0.0f);
    if (TotalCoins) TotalCoins->SetNumber(0, 0.0f, 0.0f);
    if (Animator) Animator->SetTrigger("Show");

    RaceAnalytics::EngineEvent("ActiveScreen", {{"ScreenName", "GameStatistics"}});
    RaceAnalytics::Parameters parameters = StatsParameters(*stats);
    parameters.emplace_back("Difficulty", MaxTrafficCarsName(WorldLoading::Current().MaxTrafficCars));
    parameters.emplace_back("Mode", GameModeName(WorldLoading::Current().GameMode));
    RaceAnalytics::Both("LevelEndStats", parameters);
}

void YourScore::UpdateRecords(const CarStatisticsDriftRegime& stats) {
    if (Track == nullptr || !ProfileReady()) return;
    Saves::RaceStats race;
    race.SingleDrift = SaturateU32(stats.BestDriftScore());
    race.AllDrifts = SaturateU32(stats.TotalScoreInt());
    // The time is scaled by 1000, so 83.5 is recorded as 83500. It is clamped while still a
    // double, since converting an out-of-range double to an integer is undefined.
    race.Time = SaturateU32(static_cast<std::int64_t>(
        std::clamp(static_cast<double>(stats.RaceTime) * 1000.0, 0.0, double{UINT32_MAX})));
    race.Overtakes = SaturateU32(stats.CloseOvertakes);
    // The field has 8 bits; without the clamp a value of 300 would be stored as 44.
    race.Distance = static_cast<std::uint8_t>(std::clamp(stats.RaceProgressPercents(), 0, 255));
    race.Coins = SaturateU32(stats.LeaderboardScore);
    const auto track = static_cast<std::uint16_t>(Track->Id);
    const auto car = static_cast<std::uint16_t>(RaceLink::CurrentOrDefault().RaceCarId());
    paid_.NewRecords = PlayerProfile::UpdateRecords(track, car, race);
    paid_.Records = PlayerProfile::FindRecords(track, car);
    paid_.RecordsUpdated = true;

    const platform::IPlayServices* play = platform::IPlayServices::Current();
    // Posted stays false unless the player is signed in, a reporter is registered and the track
    // names a leaderboard; then it takes Report's answer.
    RaceScoreReporter* reporter = engine::FindService<RaceScoreReporter>();
    if (play != nullptr && play->IsAuthenticated() && reporter != nullptr && !Track->Leaderboard.empty())
        paid_.Posted = reporter->Report(Track->Leaderboard, stats.LeaderboardScore);
}

// ---- The table ----

void YourScore::Roll(int scoreAdd, int coinsAdd, bool score) {
    if (State != AnimationState::None) return;
    // The displays are sent the running sum, not the amount added. Rows worth 120, 80 and 300
    // bring both counters to 500; a multiplier row worth 250 then lifts the coins to 750 and, with
    // score false, leaves the score at 500.
    CoinsSum = Saturate(std::int64_t{CoinsSum} + coinsAdd);
    if (TotalCoins) TotalCoins->SetNumber(CoinsSum, kRollSeconds, 0.0f);
    if (!score) return;
    ScoreSum = Saturate(std::int64_t{ScoreSum} + scoreAdd);
    if (Score) Score->SetNumber(ScoreSum, kRollSeconds, 0.0f);
}

void YourScore::RollDistancePart() {
    if (const CarStatisticsDriftRegime* s = Statistics()) Roll(s->DistanceCoins, s->DistanceCoins, true);
}

void YourScore::RollOvertakesPart() {
    if (const CarStatisticsDriftRegime* s = Statistics())
        Roll(s->CloseOvertakesCoins, s->CloseOvertakesCoins, true);
}

void YourScore::RollTotalScorePart() {
    if (const CarStatisticsDriftRegime* s = Statistics()) Roll(DriftRowCoins(*s), DriftRowCoins(*s), true);
}

void YourScore::RollCarMultiplierPart() {
    if (const CarStatisticsDriftRegime* s = Statistics()) Roll(0, s->CarMultiplierCoins, false);
}

void YourScore::RollTrackMultiplierPart() {
    if (const CarStatisticsDriftRegime* s = Statistics()) Roll(0, s->TrackMultiplierCoins, false);
}

void YourScore::TotalCoinParticles() {
    if (State != AnimationState::None) return;
    // Only the state changes here. Update starts the flight, so a table that ran out and one that
    // was skipped share the same ending.
    State = AnimationState::Particles;
    Timer = 0.0f;
}

void YourScore::Skip() {
    const CarStatisticsDriftRegime* stats = Statistics();
    if (State != AnimationState::None || stats == nullptr) return;
    // Jumps straight to the final values. ScoreSum and CoinsSum may stay behind at a partial
    // count, which does no harm because Roll ignores them once State changes.
    if (Score) Score->SetNumber(stats->LeaderboardScore, 0.0f, 0.0f);
    if (TotalCoins) TotalCoins->SetNumber(stats->TotalCoins, 0.0f, 0.0f);
    if (BonusCoinsAmount) BonusCoinsAmount->SetNumber(stats->BonusCoins, 0.0f, 0.0f);
    State = AnimationState::Particles;
    Timer = 0.0f;
}

void YourScore::Update() {
    // Polled before the state test, so a skip made now sets Particles and is finished further down
    // in the same call.
    if (waiting_ != nullptr) waiting_->Poll();
    if (State != AnimationState::Particles) return;
    // A positive Timer would hold the flight back for that long. Both the animation event and Skip
    // set it to 0, so the flight starts without a wait.
    if (Timer > 0.0f) {
        Timer -= engine::Time::deltaTime();
        return;
    }
    State = AnimationState::Done;
    if (Animator) Animator->SetTrigger("Finish");
    if (Particles) {
        // Removed and added again so the listener is held once, even if an earlier flight never
        // got as far as RollBalance.
        Particles->OnRollStart.RemoveListener(this, &YourScore::RollBalance);
        Particles->OnRollStart.AddListener(this, &YourScore::RollBalance);
        Particles->Play(TotalCoinsOrigin.get(), kCoins);
    }
    // Must follow the change to Done, since the button is enabled in that state alone. Refreshed
    // earlier, it would stay disabled until an advert callback came.
    RefreshBonusButton();
}

void YourScore::RollBalance() {
    if (OnCoins != nullptr) OnCoins->Dispatch(0);
    // Serves one flight and then drops itself, so whoever starts the next flight has to add it
    // again, as Update and ClaimBonusCoins do.
    if (Particles) Particles->OnRollStart.RemoveListener(this, &YourScore::RollBalance);
}

bool YourScore::CoinsLanded() const {
    // Without Particles there is no flight to wait for, so Done alone is enough.
    return State == AnimationState::Done && (!Particles || !Particles->Flying());
}

// ---- The bonus ----

bool YourScore::BonusCoinsAvailable() const {
    const CarStatisticsDriftRegime* stats = Statistics();
    return Adverts && Adverts->IsReady() && State == AnimationState::Done && stats != nullptr &&
           !stats->BonusCoinsClaimed && stats->BonusCoins > 0;
}

void YourScore::RefreshBonusButton() {
    if (BonusCoins) BonusCoins->interactable = BonusCoinsAvailable();
}

void YourScore::OnBonusCoinsClick() {
    // Tested again on the click, because the advert's readiness can change after the button was
    // last refreshed.
    if (!BonusCoinsAvailable()) return;
    // Set ahead of Show, so that a reward reported from inside that call is already accepted by
    // AdRewarded.
    ClaimingBonusCoins = true;
    Adverts->Show();
}

void YourScore::ClaimBonusCoins() {
    CarStatisticsDriftRegime* stats = Statistics();
    if (stats == nullptr || stats->BonusCoinsClaimed) return;
    RaceAnalytics::Both("BonusCoins", StatsParameters(*stats));
    RaceAnalytics::RewardedVideo("BonusCoins");
    // The amount is read and credited before stats->ClaimBonusCoins runs, so nothing that call
    // does to the statistics can alter the payment.
    paid_.Bonus = Credit(stats->BonusCoins);
    if (ProfileReady()) PlayerProfile::Coins() = AddSaturating(PlayerProfile::Coins(), paid_.Bonus);
    stats->ClaimBonusCoins();
    if (BonusCoins) BonusCoins->interactable = false;
    // ShowFinalScore saved long before this point, so the bonus needs a save of its own.
    Saves::SaveSystem::Save();
    if (Particles) {
        Particles->OnRollStart.RemoveListener(this, &YourScore::RollBalance);
        Particles->OnRollStart.AddListener(this, &YourScore::RollBalance);
        Particles->Play(BonusCoinsOrigin.get(), kCoins);
    }
}

void YourScore::AdLoaded() {
    RefreshBonusButton();
}
// Leaves ClaimingBonusCoins standing, so a reward reported after the advert has closed still pays.
void YourScore::AdClosed() {
    RefreshBonusButton();
}
void YourScore::RefreshInterface() {
    RefreshBonusButton();
}

void YourScore::AdCanceled() {
    RefreshBonusButton();
    // Withdraws the claim, so a reward reported later is not paid unless the bonus button is
    // clicked again.
    ClaimingBonusCoins = false;
}

void YourScore::AdRewarded(const std::string& /*reward*/, double /*amount*/) {
    // A reward counts only if the bonus button asked for it. ClaimBonusCoins also refuses a second
    // claim on the same statistics.
    if (!ClaimingBonusCoins) return;
    ClaimBonusCoins();
    ClaimingBonusCoins = false;
}

void YourScore::AdFailedToLoad() {
    if (Adverts) Adverts->LoadAd();
}

// ---- Leaving ----

void YourScore::ToggleDailyGoals() {
    if (!DailyGoals) return;
    // The panel's own state decides the direction, which lets DailyGoalsButton and Back share this
    // handler. Back appears with the panel, while the table, Restart and Exit do the opposite.
    const bool show = !DailyGoals->activeSelf();
    DailyGoals->SetActive(show);
    if (Back) Back->gameObject().SetActive(show);
    if (Restart) Restart->gameObject().SetActive(!show);
    if (Container) Container->SetActive(!show);
    if (Exit) Exit->gameObject().SetActive(!show);
}

void YourScore::Load(const std::string& scene) {
    if (LoadScene)
        LoadScene(scene);
    else
        engine::Engine::Current().LoadScene(scene);
}

void YourScore::ExitGame() {
    const std::string name = ActiveSceneName();
    RaceAnalytics::Both("LevelQuit", {{"Name", name}, {"Type", "GameStatistics"}});
    // Only a 0 is replaced, so the screen that CreatePendingUnlock chose for a new unlock survives
    // the exit.
    if (ProfileReady() && PlayerProfile::Current().InitialMainMenuScreen == 0)
        PlayerProfile::Current().InitialMainMenuScreen =
            WorldLoading::Current().GameMode == static_cast<int>(::GameMode::Custom) ? 3 : 1;
    // Last: a load outside a frame replaces this scene at once.
    Load(MainMenuScene);
}

void YourScore::TryRestartGame() {
    // ForceUnlock is asked first and applies even when this race earned an unlock. Either popup
    // hides the screen and returns before the LevelRestart event, so only a real restart is
    // reported.
    if (ForceUnlock.Ready()) {
        ForceUnlock.Show();
        gameObject().SetActive(false);
        return;
    }
    if (RemindUnlock.Ready() && !JustUnlockedNext) {
        RemindUnlock.Show();
        gameObject().SetActive(false);
        return;
    }
    // A restart loads the active scene again by its name.
    const std::string name = ActiveSceneName();
    RaceAnalytics::Both("LevelRestart", {{"Name", name}, {"Type", "GameStatistics"}});
    Load(name);
}

}  // namespace Orrindale::Kestova
