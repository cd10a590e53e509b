#pragma once
// The one-per-game managers that load from the current profile, in start-up order: daily goals
// (generate, then load), free coins, wheelspins, tires, race events. Each feature registers its
// load here (on the current engine, which starts with none); profile loading and the sign-out
// switch run them all, in this order.
#include <array>
#include <functional>

namespace Orrindale::Kestova::Saves {

class ProfileManagers {
public:
    enum class Step { DailyGoalsGenerate, DailyGoalsLoad, FreeCoins, Wheelspins, Tires, RaceEvents, Count };

    static void Set(Step step, std::function<void()> load);
    static void LoadAll();
};

}  // namespace Orrindale::Kestova::Saves
