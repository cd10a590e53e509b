/*
 * Assembles a car under an inactive root and switches it on at the end. The body shape in the
 * definition drives the collider boxes, the wheel positions and the bounds, so physics and look
 * share one set of measurements. The look is built first, and its pointers are then handed to the
 * controller and its wheels. The look builder is kept per engine, so replacing it affects the cars
 * built on that engine afterwards.
 */
#include "car/builder/CarBuilder.h"

#include <array>
#include <utility>

#include "car/controller/CarController.h"
#include "car/definition/DataCarPreset.h"
#include "car/handling/WheelParticles.h"
#include "car/visual/CarVisual.h"
#include "core/balance/C.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// The engine's choice of look: a new engine builds the generated one.
struct LookChoice {
    CarBuilder::LookBuilder look;
};
// Returns a reference into the engine's service, so SetLookBuilder replaces the choice by
// assigning through it.
CarBuilder::LookBuilder& Look() {
    return engine::Engine::Current().Services().Get<LookChoice>().look;
}

engine::WheelFrictionCurve Curve(const TyreFriction& f) {
    return {f.ExtremumSlip, f.ExtremumValue, f.AsymptoteSlip, f.AsymptoteValue, f.Stiffness};
}

// The offset goes on the child's transform and the collider gets only a size. The part is tagged
// too, because a tag belongs to one object and is not taken from the parent.
void AddBox(GameObject& car, const char* name, const Vector3& center, const Vector3& size) {
    auto& part = GameObject::Create(name, &car.transform());
    part.SetTag(C::CarTag);
    part.transform().SetLocalPosition(center);
    part.AddComponent<engine::BoxCollider>().SetSize(size);
}

}  // namespace

const CarPreset* CarBuilder::FindPreset(int carId) {
    for (const auto* preset : Orrindale::Kestova::Data::CarPreset::LoadAll())
        if (preset->Id() == carId) return preset;
    return nullptr;
}

GameObject* CarBuilder::BuildCar(int carId, const CarPose& pose) {
    const CarPreset* preset = FindPreset(carId);
    if (!preset) {
        engine::Log::Error("No car with id " + std::to_string(carId));
        return nullptr;
    }
    return &BuildCar(*preset, pose);
}

void CarBuilder::SetLookBuilder(LookBuilder builder) {
    Look() = std::move(builder);
}

// At rest the wheel hangs below the mount by the unused share of the travel, which puts its centre
// one radius above the ground. With radius 0.35, travel 0.2 and target 0.5 the mount is at 0.35 +
// 0.2 * 0.5 = 0.45, and the wheel hangs 0.1 below it.
float CarBuilder::WheelMountHeight(float radius, float travel, float targetPosition) {
    return radius + travel * (1.0f - targetPosition);
}

GameObject& CarBuilder::BuildCar(const CarPreset& preset, const CarPose& pose, engine::Transform* parent) {
    const CarTemplateData& data = preset.CarTemplate();
    const CarBodyShape& b = data.Body;

    auto& car = GameObject::Create(preset.CarCaption().empty() ? "Car" : preset.CarCaption(), parent);
    // Everything is put together before any component wakes up.
    car.SetActive(false);
    car.SetTag(C::CarTag);
    // A child car takes the pose in its parent's space; a root car takes it in the world.
    if (parent != nullptr) {
        car.transform().SetLocalPosition(pose.position);
        car.transform().SetLocalRotation(pose.rotation);
    } else {
        car.transform().SetPositionAndRotation(pose.position, pose.rotation);
    }

    auto& body = car.AddComponent<engine::Rigidbody>();
    body.SetMass(data.Mass);
    body.SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
    // Shown between physics steps: at any frame rate the car and its wheels move smoothly.
    body.interpolation = engine::RigidbodyInterpolation::Interpolate;

    // An empty marker in the car's space; this function passes it to the controller as COM and
    // sets nothing on the body from it.
    auto& com = GameObject::Create("COM", &car.transform());
    com.transform().SetLocalPosition(data.CenterOfMass);

    // The lower box fills the space from the clearance to the belt line: clearance 0.2 and belt
    // 0.9 give height 0.7 and centre 0.55.
    const float lowerHeight = b.BeltHeight - b.GroundClearance;
    AddBox(car, "BodyCollider", Vector3(0.0f, b.GroundClearance + lowerHeight * 0.5f, 0.0f),
           Vector3(b.Width, lowerHeight, b.Length));
    const float cabinHeight = b.Height - b.BeltHeight;
    // A body no taller than its belt line gets no cabin box, which would have zero or negative
    // height.
    if (cabinHeight > 0.0f)
        AddBox(car, "CabinCollider", Vector3(0.0f, b.BeltHeight + cabinHeight * 0.5f, b.CabinOffset),
               Vector3(b.Width * b.RoofWidthFactor, cabinHeight, b.CabinLength));

    // An empty function means the generated look. The car is still inactive here, so a look
    // builder must not count on awake components.
    const CarLook look = Look() ? Look()(car, preset) : CarVisual::BuildLook(car, preset);

    auto& controller = car.AddComponent<Orrindale::Kestova::Controller::CarController>();
    controller.CarConfig = data.Config;
    controller.COM = &com;
    controller.BaseView = look.Body;
    controller.RearLights = look.RearLights;
    for (auto* renderer : look.PaintedRenderers) controller.SetColorMeshes.emplace_back(renderer);
    for (auto* filter : look.WheelMeshes) controller.WheelsMeshes.emplace_back(filter);
    controller.WingRenderer = look.WingRenderer;
    controller.WingFilter = look.WingFilter;
    controller.WingColor = look.WingColor;
    // Reaches from the ground to the roof, so unlike the boxes it also covers the gap under the
    // car.
    controller.BaseBounds =
        engine::Bounds(Vector3(0.0f, b.Height * 0.5f, 0.0f), Vector3(b.Width, b.Height, b.Length));
    // Tyre smoke per second at each graphics quality.
    controller.ParticlesQuality = engine::Resources::Load<WheelParticles>(kWheelParticlesAsset);
    controller.StartPosition = pose;
    controller.PlayerName = preset.CarCaption();

    static const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    Wheel* wheels[4] = {&controller.FrontLeftWheel, &controller.FrontRightWheel, &controller.RearLeftWheel,
                        &controller.RearRightWheel};
    // The index order is front left, front right, rear left, rear right, and the names, the
    // controller's wheels and the look's views all follow it. For i = 2 the wheel is rear and
    // left, so x is minus half the rear track and z is minus half the wheelbase.
    for (int i = 0; i < 4; ++i) {
        const bool front = i < 2;
        const bool left = i % 2 == 0;
        const CarAxleSetup& axle = front ? data.FrontAxle : data.RearAxle;
        const float halfTrack = (front ? b.TrackFront : b.TrackRear) * 0.5f;
        const float z = (front ? 0.5f : -0.5f) * b.WheelBase;

        auto& object = GameObject::Create(names[i], &car.transform());
        object.transform().SetLocalPosition(
            Vector3(left ? -halfTrack : halfTrack,
                    WheelMountHeight(b.WheelRadius, axle.SuspensionDistance, axle.TargetPosition), z));
        auto& collider = object.AddComponent<engine::WheelCollider>();
        collider.radius = b.WheelRadius;
        collider.suspensionDistance = axle.SuspensionDistance;
        collider.suspensionSpring = {axle.Spring, axle.Damper, axle.TargetPosition};
        collider.mass = axle.WheelMass;
        collider.forwardFriction = Curve(axle.ForwardFriction);
        collider.sidewaysFriction = Curve(axle.SidewaysFriction);

        Wheel& wheel = *wheels[i];
        wheel.WheelCollider = &collider;
        wheel.SlipForGenerateParticle = axle.SlipForGenerateParticle;
        // A look may leave a wheel without a model; its collider works all the same. The model is
        // placed at the resting centre, one radius up, not at the collider's higher mount.
        if (GameObject* view = look.WheelViews[static_cast<std::size_t>(i)]) {
            view->transform().SetLocalPosition(Vector3(left ? -halfTrack : halfTrack, b.WheelRadius, z));
            wheel.WheelView = view;
        }
    }

    // Must stay last: components waking earlier would find the controller without its wheels or
    // look.
    car.SetActive(true);
    return car;
}
