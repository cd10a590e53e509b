#include "ui/menus/BalanceHeader.h"

#include "engine/ui/Text.h"
#include "saves/PlayerProfile.h"
#include "ui/base/StringFormat.h"

namespace Orrindale::Kestova {

using Saves::PlayerProfile;

void BalanceHeader::Refresh() {
    if (!PlayerProfile::CurrentProfile()) return;
    // Texts are written only when a value changed: the header costs nothing on a still menu.
    const std::uint64_t coins = PlayerProfile::Coins(), goldBars = PlayerProfile::GoldBars(),
                        spins = PlayerProfile::Spins();
    if (coins != coins_ && Coins) Coins->text = StringFormat::Coins(coins);
    if (goldBars != goldBars_ && GoldBars) GoldBars->text = StringFormat::Coins(goldBars);
    if (spins != spins_ && Spins) Spins->text = StringFormat::Coins(spins);
    coins_ = coins;
    goldBars_ = goldBars;
    spins_ = spins;
}

}  // namespace Orrindale::Kestova
