/*
 * Builds a simple visible car from boxes and cylinders, measured from the same body shape as the
 * colliders. Body and cabin share one mesh and one paint material, while the rear lights and
 * wheels are separate children of the car. The returned look holds plain pointers to these parts
 * and owns none of them.
 */
#include "car/builder/PlainCarLook.h"

#include <memory>

#include "car/definition/CarPreset.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace {

using engine::Color;
using engine::Vector3;

std::shared_ptr<engine::Material> Made(const char* shader, const Color& color) {
    auto material = engine::Material::Create(shader);
    material->SetMainColor(color);
    return material;
}

}  // namespace

CarLook PlainCarLook::Build(engine::GameObject& car, const CarPreset& preset) {
    const CarBodyShape& b = preset.CarTemplate().Body;
    CarLook look;

    // The first available colour is used; the check for an empty list must come before front(),
    // which needs an element.
    const Color paint =
        preset.AvailibleColors().empty() ? Color::White() : preset.AvailibleColors().front().Color();
    engine::MeshBuilder body;
    const float lowerHeight = b.BeltHeight - b.GroundClearance;
    body.AddBox(Vector3(0.0f, b.GroundClearance + lowerHeight * 0.5f, 0.0f),
                Vector3(b.Width, lowerHeight, b.Length));
    const float cabinHeight = b.Height - b.BeltHeight;
    if (cabinHeight > 0.0f)
        body.AddBox(Vector3(0.0f, b.BeltHeight + cabinHeight * 0.5f, b.CabinOffset),
                    Vector3(b.Width * b.RoofWidthFactor, cabinHeight, b.CabinLength));
    auto& view = engine::GameObject::Create("BodyView", &car.transform());
    look.Body = &engine::MeshRenderer::Attach(view, body.Build("Plain body"), Made("Lit", paint));
    look.PaintedRenderers.push_back(look.Body);

    auto& lights = engine::GameObject::Create("RearLights", &car.transform());
    // Set 0.01 behind the tail so that the strip stands out from the body: a car of length 4 has
    // it at z = -2.01.
    lights.transform().SetLocalPosition(Vector3(0.0f, b.BeltHeight - 0.12f, -b.Length * 0.5f - 0.01f));
    look.RearLights =
        &engine::MeshRenderer::Attach(lights, engine::MeshBuilder::Box(Vector3(b.Width * 0.8f, 0.1f, 0.03f)),
                                      Made("Unlit", Color(0.8f, 0.05f, 0.05f)));

    static const char* names[4] = {"WheelViewFL", "WheelViewFR", "WheelViewRL", "WheelViewRR"};
    auto tyre = Made("Lit", Color(0.08f, 0.08f, 0.09f));
    // One mesh and one material serve all four wheels.
    auto wheelMesh = engine::MeshBuilder::Cylinder(b.WheelRadius, b.WheelWidth, 16, 0);
    for (int i = 0; i < 4; ++i) {
        auto& wheel = engine::GameObject::Create(names[i], &car.transform());
        engine::MeshRenderer::Attach(wheel, wheelMesh, tyre);
        // The slot order must match CarBuilder's wheel order, since it pairs and positions the
        // models by index.
        look.WheelViews[static_cast<std::size_t>(i)] = &wheel;
        look.WheelMeshes.push_back(wheel.GetComponent<engine::MeshFilter>());
    }
    return look;
}
