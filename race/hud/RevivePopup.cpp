/*
 * Runs one revive offer from the countdown to its outcome. open_ and watching_ gate the choices:
 * StartCountdown opens the offer, and paying, a rewarded advert, declining or running out of time
 * closes it. Update counts down while IsRunning holds; starting an advert stops the clock and a
 * cancelled one lets it go on. Each outcome stores the controller's Choice before calling Play,
 * because without an animator Play reaches ResumeTime at once, and that reads Choice to end the
 * race after a refusal.
 */
#include "race/hud/RevivePopup.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "car/WorldLoading.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "race/RaceAnalytics.h"
#include "race/controller/GameController.h"
#include "race/hud/ReviveAdverts.h"
#include "saves/PlayerProfile.h"
#include "saves/SaveSystem.h"

namespace {

using Orrindale::Kestova::Saves::PlayerProfile;
using Controller = Orrindale::Kestova::Controller::GameController;

std::string ActiveSceneName() {
    const engine::Scene* scene = engine::Engine::Current().activeScene();
    return scene != nullptr ? scene->name() : std::string();
}

// To the nearest thousand, halves to the even thousand.
int RoundToThousand(int score) {
    // In the default rounding mode 2500 gives 2000 and 3500 gives 4000. The clamp matters near the
    // top: 2147483647 rounds to 2147484000, which no longer fits an int.
    const double rounded = std::nearbyint(static_cast<double>(score) / 1000.0) * 1000.0;
    return static_cast<int>(std::clamp(rounded, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

}  // namespace

ReviveAdverts* RevivePopup::Adverts() const {
    return adverts != nullptr ? adverts : engine::FindService<ReviveAdverts>();
}

// The popup's own Config wins over the controller's. The result may be null, so callers test it,
// except BuyRevive, where CanPay already has.
const ::Revive* RevivePopup::Offer() const {
    if (const ::Revive* config = Config.get()) return config;
    return controller ? controller->reviveConfig.get() : nullptr;
}

bool RevivePopup::CanPay() const {
    const ::Revive* config = Offer();
    return open_ && !watching_ && config != nullptr && PlayerProfile::CurrentProfile() &&
           PlayerProfile::HasGoldBars(config->Price);
}

bool RevivePopup::CanWatch() const {
    const ReviveAdverts* source = Adverts();
    return open_ && !watching_ && source != nullptr && source->IsReady();
}

void RevivePopup::OnEnable() {
    if (ReviveAdverts* source = Adverts()) {
        source->AddListener(*this);
        registered_ = true;
    }
    // On the first enable open_ is still false, so this disables the pay and advert buttons until
    // StartCountdown opens the offer.
    RefreshInterface();
    // The show animation. Without an animator its key frames run at once, and a choice made as the
    // countdown starts can close the offer before its first frame: that frame's work comes first.
    if (!animator) {
        FirstFrame();
        PauseTime();
        StartCountdown();
    }
}

void RevivePopup::OnDisable() {
    if (ReviveAdverts* source = Adverts(); source != nullptr && registered_) source->RemoveListener(*this);
    registered_ = false;
}

void RevivePopup::Start() {
    FirstFrame();
}

// Reached from both OnEnable and Start. The guard keeps a later Start from clearing rejected after
// the offer was already refused, which would leave ResumeTime without its reason to end the race.
void RevivePopup::FirstFrame() {
    if (firstFrame_) return;
    firstFrame_ = true;
    rejected = false;
    RaceAnalytics::EngineEvent("ActiveScreen", {{"ScreenName", "RevivePopup"}});
}

void RevivePopup::PauseTime() {
    if (controller) controller->PauseRace();
}

void RevivePopup::StartCountdown() {
    const ::Revive* config = Offer();
    IsRunning = true;
    open_ = true;
    watching_ = false;
    // Without an offer the present value stays, 9 seconds by default.
    RemainingSeconds = config != nullptr ? static_cast<float>(config->Countdown) : RemainingSeconds;
    ShowCountdown(static_cast<int>(std::ceil(RemainingSeconds)));
    RefreshInterface();
    // Comes last, so that a listener finds the offer open and the buttons up to date and may
    // choose right away.
    CountdownStarted.Invoke();
}

void RevivePopup::ShowCountdown(int seconds) {
    if (Countdown) Countdown->text = std::to_string(std::max(0, seconds));
}

void RevivePopup::Update() {
    if (!IsRunning) return;
    // The text is rewritten only when the rounded-up second drops: going from 8.02 to 7.98 changes
    // 9 to 8, while 8.6 to 8.5 leaves it alone.
    const float before = std::ceil(RemainingSeconds);
    RemainingSeconds -= engine::Time::unscaledDeltaTime();
    const float now = std::ceil(RemainingSeconds);
    if (now < before) ShowCountdown(static_cast<int>(now));
    if (RemainingSeconds <= 0.0f) ReviveExpired();
}

void RevivePopup::RefreshInterface() {
    if (const ::Revive* config = Offer(); Price && config != nullptr)
        Price->text = std::to_string(config->Price);
    if (PayAccept) PayAccept->interactable = CanPay();
    if (AdAccept) AdAccept->interactable = CanWatch();
    if (Reject) Reject->interactable = true;
}

void RevivePopup::AdvertRevive() {
    if (!CanWatch()) return;
    // Set before Show, so an outcome reported from inside that call is already accepted. If such a
    // call was a cancel and Show then returns false, the second AdCanceled finds watching_ cleared
    // and only refreshes the buttons.
    watching_ = true;
    IsRunning = false;
    Log("LevelAcceptRevive");
    RefreshInterface();
    // One that cannot be shown comes back as cancelled.
    if (!Adverts()->Show()) AdCanceled();
}

void RevivePopup::BuyRevive() {
    if (!CanPay()) return;
    // Closed before the gold bars are taken, so a repeated press fails CanPay and is not charged
    // twice. The new balance is saved before the revive starts.
    open_ = false;
    IsRunning = false;
    PlayerProfile::GoldBars() -= Offer()->Price;
    Orrindale::Kestova::Saves::SaveSystem::Save();
    Log("LevelBuyRevive", true);
    if (controller) controller->Choice = Controller::ReviveChoice::Gold;
    TriggerRevive();
}

void RevivePopup::RejectRevive() {
    if (!open_ || watching_) return;
    Decline(false);
}

void RevivePopup::ReviveExpired() {
    if (!open_ || watching_) return;
    Decline(true);
}

void RevivePopup::Decline(bool expired) {
    open_ = false;
    // Must be set before Play: ResumeTime ends the race only when it sees this flag, and without
    // an animator it runs inside Play.
    rejected = true;
    IsRunning = false;
    if (controller)
        controller->Choice = expired ? Controller::ReviveChoice::Expired : Controller::ReviveChoice::Declined;
    Play("Hide");
    Log(expired ? "LevelReviveExpired" : "LevelRejectRevive");
}

void RevivePopup::AdLoaded() {
    RefreshInterface();
}

// A close alone does not settle the advert. watching_ stays set, so a reward that arrives
// afterwards still counts.
void RevivePopup::AdClosed() {
    RefreshInterface();
}

// Only an advert in progress restarts the clock; otherwise a stray cancel would set a closed offer
// counting again.
void RevivePopup::AdCanceled() {
    if (watching_) {
        watching_ = false;
        IsRunning = true;  // from where it stopped
        CountdownStarted.Invoke();
    }
    RefreshInterface();
}

void RevivePopup::AdFailedToLoad() {
    RefreshInterface();
}

void RevivePopup::AdRewarded(const std::string& /*name*/, double /*value*/) {
    // A reward is taken only while its advert is being watched, so one that follows a cancel is
    // dropped. The clock needs no stopping here, as AdvertRevive did that.
    if (!open_ || !watching_) return;
    open_ = false;
    watching_ = false;
    Log("LevelRevive");
    RaceAnalytics::RewardedVideo("LevelRevive");
    if (controller) controller->Choice = Controller::ReviveChoice::Advert;
    TriggerRevive();
}

void RevivePopup::TriggerRevive() {
    Play("Revive");
    const std::string scene = ActiveSceneName();
    RaceAnalytics::EngineEvent("ActiveScreen", {{"ScreenName", scene}});
    RaceAnalytics::Screen(scene);
}

void RevivePopup::Play(const char* animation) {
    if (animator) {
        animator->SetTrigger(animation);
        return;
    }
    // Only "Revive" puts the player back; "Hide" goes straight to ResumeTime. End comes last
    // because it deactivates the popup's object.
    const std::string name = animation;
    if (name == "Revive") Revive();
    ResumeTime();
    End();
}

void RevivePopup::Revive() {
    if (controller) controller->RevivePlayer();
}

void RevivePopup::ResumeTime() {
    if (!controller) return;
    // The race is resumed first, even when it is about to end. A refusal with any Choice but
    // Expired counts as declined.
    controller->ResumeRace();
    if (rejected)
        controller->EndRace(controller->Choice == Controller::ReviveChoice::Expired
                                ? RaceEndReason::ReviveExpired
                                : RaceEndReason::ReviveDeclined);
}

void RevivePopup::End() {
    gameObject().SetActive(false);
}

// Sends the same parameters to both analytics calls. Without a controller the scores and progress
// are reported as 0, and the price is added only for a purchase.
void RevivePopup::Log(const char* event, bool withPrice) const {
    const WorldLoading& loading = WorldLoading::Current();
    RaceAnalytics::Parameters parameters{
        {"Name", ActiveSceneName()},
        {"BestScore", std::to_string(RoundToThousand(controller ? controller->race.BestDriftScore : 0))},
        {"TotalScore", std::to_string(RoundToThousand(controller ? controller->race.TotalScore : 0))},
        {"RaceProgressPercents", std::to_string(controller ? controller->RaceProgressPercents() : 0)},
        {"Difficulty", MaxTrafficCarsName(loading.MaxTrafficCars)},
        {"Mode", GameModeName(loading.GameMode)}};
    if (withPrice) {
        const ::Revive* config = Offer();
        parameters.emplace_back("Price", std::to_string(config != nullptr ? config->Price : 0));
    }
    RaceAnalytics::EngineEvent(event, parameters);
    RaceAnalytics::Event(event, parameters);
}
