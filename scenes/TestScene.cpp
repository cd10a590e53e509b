/*
 * Creates four named objects: Ground, then Box 1, Box 2 and Box 3.
 */
#include "scenes/TestScene.h"

#include "engine/core/GameObject.h"

namespace kestova::scenes {

void BuildTestScene(engine::Scene&) {
    engine::GameObject::Create("Ground");
    for (int i = 0; i < 3; ++i) engine::GameObject::Create("Box " + std::to_string(i + 1));
}

}  // namespace kestova::scenes
