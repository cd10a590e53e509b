#pragma once
// A ribbon left behind by a moving object: skid marks, light streaks. Each LateUpdate, while
// `emitting`, the object's position becomes a new point once it is at least minVertexDistance
// from the last one; between points the ribbon's head follows the object itself. Points are kept
// in world space with their birth time and vanish `time` seconds later, so a trail that stops
// emitting, is re-parented or whose owner drives away goes on fading where it lies.
//
// Width and colour are read along the ribbon by age, 0 at a new point and 1 at one about to
// vanish: widthMultiplier × widthCurve(age), colorGradient(age). A gradient whose alpha falls to 0
// at 1 fades each mark out before it disappears. Time is the scaled game time, so a paused game
// freezes its trails. Headless the ribbon is not built; the mesh holds only its triangle count.
#include <memory>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class TrailAlignment {
    View,  // the ribbon turns its face to the camera
    Flat,  // the ribbon lies flat, facing flatNormal (skid marks on the road)
};

class TrailRenderer : public Renderer {
    ENGINE_COMPONENT(TrailRenderer)
public:
    struct Point {
        Vector3 position{0.0f};
        float birthTime = 0.0f;
    };

    TrailRenderer();
    TrailRenderer(const TrailRenderer& other);
    ~TrailRenderer() override;

    float time = 5.0f;               // seconds a point lives
    float minVertexDistance = 0.1f;  // metres between points
    float widthMultiplier = 1.0f;
    AnimationCurve widthCurve = AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    Gradient colorGradient;
    bool emitting = true;
    TrailAlignment alignment = TrailAlignment::View;
    Vector3 flatNormal = kVectorUp;

    // Removes every point; the next LateUpdate starts a new trail where the object is.
    void Clear();
    int positionCount() const { return static_cast<int>(points_.size()); }
    const std::vector<Point>& points() const { return points_; }
    Vector3 GetPosition(int index) const { return points_.at(static_cast<size_t>(index)).position; }
    // Adds a point now at `position`, as if the object had passed there.
    void AddPosition(const Vector3& position);
    // Age of point i from 0 (new) to 1 (about to vanish), at the current game time.
    float NormalizedAge(int index) const;
    float WidthAt(float normalizedAge) const { return widthMultiplier * widthCurve.Evaluate(normalizedAge); }

    static std::shared_ptr<Material> CreateDefaultMaterial(BlendMode blend = BlendMode::AlphaBlend);

    const Mesh* renderMesh() const override;
    bool worldSpaceGeometry() const override { return true; }
    void PrepareDraw(const CameraView* camera, bool buildGeometry) override;

protected:
    void LateUpdate() override;

private:
    void Expire(float now);
    void UpdateBounds();
    void BuildRibbon(const CameraView* camera, float now);

    std::vector<Point> points_;
    std::shared_ptr<Mesh> mesh_;
    // Scratch of the geometry build, kept so that a trail redrawn every frame does not allocate.
    std::vector<Vector3> line_;  // points plus the live head
    std::vector<float> ages_;
    std::vector<Vector3> facing_;
    std::vector<uint32_t> indices_;
};

}  // namespace engine
