#pragma once
// The one-per-game managers that load from the current profile, in start-up order: daily goals
// (generate, then load), free coins, wheelspins, tires, race events. Each feature registers its
// load here; profile loading and the sign-out switch run them all, in this order.
#include <array>
#include <functional>

namespace Orrindale::Kestova::Saves {

class ProfileManagers {
public:
    enum class Step { DailyGoalsGenerate, DailyGoalsLoad, FreeCoins, Wheelspins, Tires, RaceEvents, Count };

    static void Set(Step step, std::function<void()> load);
    static void ClearAll();
    static void LoadAll();

private:
    static std::array<std::function<void()>, static_cast<std::size_t>(Step::Count)> loads_;
};

}  // namespace Orrindale::Kestova::Saves
