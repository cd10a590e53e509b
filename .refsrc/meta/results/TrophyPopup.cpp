/*
 * Replays on screen a reward that the profile already holds. Open fills the texts, sets the
 * balance back by the reward and starts a routine that waits, then launches the coins. The first
 * coin's arrival rolls the balance up to the profile's amount, and the last one's fires
 * CoinsLanded. Without particles or an end point, the routine does both itself.
 */
#include "meta/results/TrophyPopup.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "meta/results/CoinParticles.h"
#include "meta/results/PendingTrophies.h"
#include "saves/PlayerProfile.h"
#include "ui/base/RollingNumber.h"
#include "ui/base/StringFormat.h"

namespace Orrindale::Kestova {

namespace {

// SetNumber is handed an int here, so a larger 64-bit balance shows as 2147483647 instead of
// wrapping.
int Rollable(std::uint64_t amount) {
    return static_cast<int>(std::min<std::uint64_t>(amount, std::numeric_limits<int>::max()));
}

std::uint64_t ProfileCoins() {
    return Saves::PlayerProfile::CurrentProfile() ? Saves::PlayerProfile::Coins() : 0;
}

std::string Insert(const std::string& format, std::string_view value) {
    std::string out = format;
    const std::size_t at = out.find("{0}");
    if (at == std::string::npos) return out;
    return out.replace(at, 3, value);
}

}  // namespace

void TrophyPopup::Awake() {
    if (Button && !buttonBound_) {
        Button->onClick.AddListener(this, &TrophyPopup::Close);
        buttonBound_ = true;
    }
}

void TrophyPopup::Open(const PendingTrophies& trophies) {
    Awake();
    TotalReward = trophies.TotalReward;
    if (Reward) Reward->text = StringFormat::Coins(static_cast<std::uint64_t>(TotalReward));
    const std::uint64_t now = ProfileCoins();
    // With 1200 coins now and a reward of 500 the display starts at 700. The test keeps the
    // unsigned subtraction from wrapping when the balance is below the reward.
    if (Balance) Balance->SetNumber(Rollable(now >= TotalReward ? now - TotalReward : 0), 0.0f, 0.0f);

    // Name's text is overwritten below, so a second Open would otherwise capture "GOLD TROPHY",
    // with no {0} left to fill.
    if (!formatCaptured_) {
        Format = Name ? Name->text : std::string("{0}");
        formatCaptured_ = true;
    }
    // YourScore appends bronze, silver, then gold, so the last item is the best.
    const ::Orrindale::Kestova::Trophy best =
        trophies.Items.empty() ? Trophy::None : trophies.Items.back().Type;
    const char* title = best == Trophy::Gold ? "GOLD" : best == Trophy::Silver ? "SILVER" : "BRONZE";
    if (Name) Name->text = Insert(Format, title);
    if (Trophy) Trophy->color = best == Trophy::Gold ? Gold : best == Trophy::Silver ? Silver : Bronze;

    gameObject().SetActive(true);
    StartRoutine(FlyCoins());
}

engine::Routine TrophyPopup::FlyCoins() {
    co_await engine::WaitForSecondsRealtime(kFirstWait);
    if (!Particles || !Origin || !Target) {
        if (Balance) Balance->SetNumber(Rollable(ProfileCoins()), 0.0f, 0.0f);
        CoinsLanded.Invoke();
        co_return;
    }
    // Removing first keeps the listeners single if an earlier flight never reached its last coin.
    Particles->OnFirstParticle.RemoveListener(this, &TrophyPopup::FirstArrived);
    Particles->OnLastParticle.RemoveListener(this, &TrophyPopup::LastArrived);
    Particles->OnFirstParticle.AddListener(this, &TrophyPopup::FirstArrived);
    Particles->OnLastParticle.AddListener(this, &TrophyPopup::LastArrived);
    Particles->Play(kCoins, Origin.get(), Target.get());
}

void TrophyPopup::FirstArrived() {
    if (Balance) Balance->SetNumber(Rollable(ProfileCoins()), kRollSeconds, 0.0f);
}

void TrophyPopup::LastArrived() {
    if (Particles) {
        Particles->OnFirstParticle.RemoveListener(this, &TrophyPopup::FirstArrived);
        Particles->OnLastParticle.RemoveListener(this, &TrophyPopup::LastArrived);
    }
    CoinsLanded.Invoke();
}

void TrophyPopup::Close() {
    gameObject().SetActive(false);
}

bool TrophyPopup::IsOpen() const {
    return gameObject().activeInHierarchy();
}

}  // namespace Orrindale::Kestova
