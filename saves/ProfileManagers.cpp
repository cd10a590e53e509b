/*
 * Keeps one load callback per step and runs those that are set in enum order; setting a step again
 * replaces its callback, and empty steps are skipped.
 */
#include "saves/ProfileManagers.h"

namespace Orrindale::Kestova::Saves {

std::array<std::function<void()>, static_cast<std::size_t>(ProfileManagers::Step::Count)>
    ProfileManagers::loads_;

void ProfileManagers::Set(Step step, std::function<void()> load) {
    loads_[static_cast<std::size_t>(step)] = std::move(load);
}

void ProfileManagers::ClearAll() {
    for (auto& load : loads_) load = nullptr;
}

void ProfileManagers::LoadAll() {
    for (const auto& load : loads_)
        if (load) load();
}

}  // namespace Orrindale::Kestova::Saves
