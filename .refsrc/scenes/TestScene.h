#pragma once
// A lit ground, a few boxes and fog: the scene the executable opens while nothing else is asked,
// and the render tests' subject.
namespace engine {
class Scene;
}

namespace kestova::scenes {

void BuildTestScene(engine::Scene& scene);

}  // namespace kestova::scenes
