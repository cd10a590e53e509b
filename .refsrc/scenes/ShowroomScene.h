#pragma once
// The showroom: the game's cars on a lit floor, as the car look generator makes them.
//   "Showroom"        every car side by side, some with wings or decals: front three-quarter,
//                     then the chase camera's view from behind, then from above
//   "Showroom:<car>"  one car (by its file name, "Showroom:rook"): front three-quarter, side,
//                     chase, rear three-quarter, then the same car with each of its wings
// Views change every 2 s of game time (see ShowroomCamera).
#include <string>

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace kestova::scenes {

void BuildShowroomScene(engine::Scene& scene);
void BuildSingleCarShowroom(engine::Scene& scene, const std::string& carFile);
void RegisterShowroomScenes(engine::Engine& engine);

}  // namespace kestova::scenes
