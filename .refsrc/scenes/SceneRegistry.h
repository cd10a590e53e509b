#pragma once
// Every scene of the game, registered with the engine by name in build order.
namespace engine {
class Engine;
}

namespace kestova::scenes {

void RegisterAll(engine::Engine& engine);

}  // namespace kestova::scenes
