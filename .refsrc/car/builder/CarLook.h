#pragma once
// The visible parts of a built car that the car component needs to know: the body renderer (its
// visibility gates wheel models and smoke), the rear lights, the four wheel models (front left,
// front right, rear left, rear right) and the paint and wheel slots for visual tuning.
#include <array>
#include <vector>

namespace engine {
class GameObject;
class MeshFilter;
class MeshRenderer;
class Renderer;
}  // namespace engine

struct CarLook {
    engine::Renderer* Body = nullptr;
    engine::Renderer* RearLights = nullptr;
    std::array<engine::GameObject*, 4> WheelViews{};
    std::vector<engine::Renderer*> PaintedRenderers;
    std::vector<engine::MeshFilter*> WheelMeshes;
    // The rear wing's slot (no mesh while none is fitted) and its renderer while it is painted.
    engine::MeshRenderer* WingRenderer = nullptr;
    engine::MeshFilter* WingFilter = nullptr;
    engine::Renderer* WingColor = nullptr;
};
