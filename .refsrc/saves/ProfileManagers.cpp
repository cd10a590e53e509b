#include "saves/ProfileManagers.h"

#include "engine/core/Engine.h"

namespace Orrindale::Kestova::Saves {

namespace {
// The engine's: a new engine has no managers registered.
struct Loads {
    std::array<std::function<void()>, static_cast<std::size_t>(ProfileManagers::Step::Count)> steps;
};
Loads& L() {
    return engine::Engine::Current().Services().Get<Loads>();
}
}  // namespace

void ProfileManagers::Set(Step step, std::function<void()> load) {
    L().steps[static_cast<std::size_t>(step)] = std::move(load);
}

void ProfileManagers::LoadAll() {
    // A copy: a manager's load may register another one.
    const auto steps = L().steps;
    for (const auto& load : steps)
        if (load) load();
}

}  // namespace Orrindale::Kestova::Saves
