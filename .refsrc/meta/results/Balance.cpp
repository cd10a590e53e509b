/*
 * Shows a currency amount as text and lets a rolling number take over during an animation. Update
 * refreshes only while IsAnimated is false, and Cache holds the last amount written, which
 * StartAnimation hands to Rolling before Animate gives it the new one.
 */
#include "meta/results/Balance.h"

#include <algorithm>
#include <limits>

#include "engine/ui/Text.h"
#include "saves/PlayerProfile.h"
#include "ui/base/RollingNumber.h"
#include "ui/base/StringFormat.h"

namespace Orrindale::Kestova {

namespace {
// The rolling number counts in ints: a larger balance rolls to the top of that range.
int Rollable(std::uint64_t amount) {
    // The minimum is taken in 64 bits before the cast, so 3,000,000,000 becomes 2,147,483,647 and
    // not a negative number.
    return static_cast<int>(std::min<std::uint64_t>(amount, std::numeric_limits<int>::max()));
}
}  // namespace

void Balance::OnEnable() {
    Refresh();
}

void Balance::Update() {
    if (!IsAnimated) Refresh();
}

void Balance::Refresh() {
    const std::uint64_t amount = GetCurrentAmount();
    if (amount == Cache) return;
    if (Amount) Amount->text = StringFormat::Coins(amount);
    Cache = amount;
}

void Balance::StartAnimation() {
    IsAnimated = true;
    if (Rolling) Rolling->SetNumber(Rollable(Cache), 0.0f, 0.0f);
}

void Balance::Animate(float duration) {
    // Cache stays untouched here, so the first Refresh after EndAnimation still sees a changed
    // amount and writes it in full, even above the int range.
    if (Rolling) Rolling->SetNumber(Rollable(GetCurrentAmount()), duration, 0.0f);
}

void Balance::EndAnimation() {
    IsAnimated = false;
}

std::uint64_t Coins::GetCurrentAmount() const {
    // With no current profile the amount is 0 and the profile's getter is not called.
    return Saves::PlayerProfile::CurrentProfile() ? Saves::PlayerProfile::Coins() : 0;
}

std::uint64_t GoldBars::GetCurrentAmount() const {
    return Saves::PlayerProfile::CurrentProfile() ? Saves::PlayerProfile::GoldBars() : 0;
}

std::uint64_t Spins::GetCurrentAmount() const {
    return Saves::PlayerProfile::CurrentProfile() ? Saves::PlayerProfile::Spins() : 0;
}

}  // namespace Orrindale::Kestova
