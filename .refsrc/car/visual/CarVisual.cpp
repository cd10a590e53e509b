/*
 * Assembles a car's visible objects under its root and keeps handles to them so that paint, wing
 * and wheels can be changed later. Build creates the body, rear lights, a hidden wing and four
 * wheels, then fits the first wheel style and paints. The colour setters only store presets and
 * call ApplyPaint, which pushes them to the renderers in SetColorMeshes and to the glass. SetWing
 * rebuilds that list, so it decides whether the wing takes part in later repaints. Look hands out
 * the current handles as plain pointers.
 */
#include "car/visual/CarVisual.h"

#include <glm/gtc/quaternion.hpp>

#include "car/definition/CarPreset.h"
#include "car/visual/CarBodyMeshBuilder.h"
#include "car/visual/CarBodyProfile.h"
#include "car/visual/CarMaterials.h"
#include "car/visual/WheelMeshBuilder.h"
#include "car/visual/WingMeshBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace {

// Indexed by the wheel loop in Build, where indices below 2 are front and even ones are left, so
// the order must stay as it is.
const char* const kWheelNames[4] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};

// The list of materials must not be empty, because its first entry is used to attach the renderer.
// The full list then replaces it, one material per sub-mesh.
engine::MeshRenderer& AddRenderer(engine::GameObject& parent, const char* name,
                                  std::shared_ptr<engine::Mesh> mesh,
                                  std::vector<std::shared_ptr<engine::Material>> materials) {
    engine::GameObject& object = engine::GameObject::Create(name, &parent.transform());
    engine::MeshRenderer& renderer = engine::MeshRenderer::Attach(object, std::move(mesh), materials.front());
    renderer.SetSharedMaterials(std::move(materials));
    return renderer;
}

}  // namespace

CarVisual& CarVisual::Build(engine::GameObject& carRoot, const CarPreset& preset) {
    CarVisual& visual = Build(carRoot, preset.CarTemplate(), preset.Wheels(), preset.Wings());
    // An empty colour list falls back to the colour the new component already holds. The lambda
    // returns a copy, so SetColors never reads from the member it is assigning.
    auto first = [](const std::vector<CarColorPreset>& list, const CarColorPreset& fallback) {
        return list.empty() ? fallback : list.front();
    };
    visual.SetColors(first(preset.AvailibleColors(), visual.body_),
                     first(preset.SecondaryColors(), visual.details_),
                     first(preset.TertiaryColors(), visual.windows_));
    return visual;
}

CarVisual& CarVisual::Build(engine::GameObject& carRoot, const CarTemplateData& car,
                            std::vector<std::string> wheelStyles,
                            std::vector<std::shared_ptr<WingPreset>> wings) {
    CarVisual& visual = carRoot.AddComponent<CarVisual>();
    visual.shape_ = car.Body;
    visual.wheelStyles_ = std::move(wheelStyles);
    visual.wings_ = std::move(wings);
    const CarBodyProfile profile(car.Body);

    // The materials must follow the order of CarBodyMeshBuilder::Slot, as the property blocks are
    // addressed by those slot numbers.
    engine::MeshRenderer& body = AddRenderer(
        carRoot, "Body", CarBodyMeshBuilder::Body(profile),
        {CarMaterials::Paint(), CarMaterials::Glass(), CarMaterials::Trim(), CarMaterials::Headlights()});
    visual.BaseView = body;
    visual.SetColorMeshes.emplace_back(body);
    visual.RearLights = AddRenderer(carRoot, "Rear Lights", CarBodyMeshBuilder::RearLights(profile),
                                    {CarMaterials::RearLights()});

    // The wing object exists from the start without a mesh and disabled, so SetWing only has to
    // swap mesh and material.
    engine::MeshRenderer& wing = AddRenderer(carRoot, "Wing", nullptr, {CarMaterials::Carbon()});
    wing.SetEnabled(false);
    wing.castShadows = true;
    visual.WingRenderer = wing;
    visual.WingFilter = wing.gameObject().GetComponent<engine::MeshFilter>();

    const CarBodyShape& s = car.Body;
    for (int i = 0; i < 4; ++i) {
        const bool front = i < 2;
        const bool left = i % 2 == 0;
        const float track = front ? s.TrackFront : s.TrackRear;
        engine::GameObject& view = engine::GameObject::Create(kWheelNames[i], &carRoot.transform());
        // Right is +x and forward is +z, with the hub one radius above the ground. With a front
        // track of 1.5, a wheelbase of 2.6 and a radius of 0.3, the front left wheel lands at
        // (-0.75, 0.3, 1.3).
        view.transform().SetLocalPosition(
            {(left ? -0.5f : 0.5f) * track, s.WheelRadius, (front ? 0.5f : -0.5f) * s.WheelBase});
        engine::GameObject& model = engine::GameObject::Create("Model", &view.transform());
        // All four wheels share one mesh, so the left ones are turned half a circle about the
        // vertical to show the same face outwards. The turn sits on the child, leaving the view's
        // own rotation untouched.
        if (left) model.transform().SetLocalRotation(glm::angleAxis(3.14159265f, engine::Vector3(0, 1, 0)));
        engine::MeshRenderer::Attach(model, nullptr, CarMaterials::Tyre())
            .SetSharedMaterials({CarMaterials::Tyre(), CarMaterials::Rim()});
        visual.WheelViews.emplace_back(view);
        visual.WheelsMeshes.emplace_back(model.GetComponent<engine::MeshFilter>());
    }
    // Has to come after the loop, since SetWheels hands the mesh to the filters collected there.
    visual.SetWheels(visual.wheelStyles_.empty() ? std::string("FiveSpoke") : visual.wheelStyles_.front());
    visual.ApplyPaint();
    return visual;
}

void CarVisual::SetPaint(const CarColorPreset& body) {
    body_ = body;
    ApplyPaint();
}

void CarVisual::SetColors(const CarColorPreset& body, const CarColorPreset& details,
                          const CarColorPreset& windows, const CarColorPreset* decals) {
    body_ = body;
    details_ = details;
    windows_ = windows;
    // Leaving out the decal colour clears an earlier one rather than keeping it.
    decals_ = decals ? std::optional<CarColorPreset>(*decals) : std::nullopt;
    ApplyPaint();
}

// The body, details and decal colours go to the mask's red, green and blue parts. Without a decal
// colour the stripes take the body colour and so vanish into it. The slot number also fits a
// painted wing, whose single material is slot 0.
void CarVisual::PaintRenderer(engine::MeshRenderer& renderer) const {
    engine::MaterialPropertyBlock block;
    block.SetColor("_Color", engine::Color::White());
    block.SetColor("_DecalPrimaryColor", body_.Color());
    block.SetColor("_DecalSecondaryColor", details_.Color());
    block.SetColor("_DecalTertiaryColor", decals_ ? decals_->Color() : body_.Color());
    block.SetFloat("_Smoothness", body_.Smoothness());
    renderer.SetPropertyBlock(block, CarBodyMeshBuilder::Paint);
}

void CarVisual::ApplyPaint() {
    for (auto& renderer : SetColorMeshes)
        if (renderer) PaintRenderer(*renderer);
    if (BaseView) {
        engine::MaterialPropertyBlock glass;
        glass.SetColor("_Color", windows_.Color());
        glass.SetFloat("_Smoothness", windows_.Smoothness());
        BaseView->SetPropertyBlock(glass, CarBodyMeshBuilder::Glass);
    }
}

bool CarVisual::SetWing(int index) {
    // -1 is valid and means no wing; any other index outside the list changes nothing.
    if (index < -1 || index >= static_cast<int>(wings_.size())) {
        engine::Log::Warning("Car has no wing " + std::to_string(index) + "; the wing is left as it is.");
        return false;
    }
    SetWing(index < 0 ? nullptr : wings_[static_cast<size_t>(index)].get());
    // Set again because the overload finds the index by pointer and keeps the last match: with the
    // same preset at 0 and 2, asking for 0 would otherwise record 2.
    wingIndex_ = index;
    return true;
}

void CarVisual::SetWing(const WingPreset* wing) {
    // A preset that is not in wings_ is still fitted, but the index then stays at -1, as it does
    // for no wing.
    wingIndex_ = -1;
    for (size_t i = 0; i < wings_.size(); ++i)
        if (wings_[i].get() == wing) wingIndex_ = static_cast<int>(i);
    const bool painted = wing != nullptr && wing->Material != "Carbon";
    WingColor = nullptr;
    // Starting again from the body alone removes the previous wing, so a carbon one is not
    // repainted and a painted one is not listed twice.
    SetColorMeshes.clear();
    if (BaseView) SetColorMeshes.push_back(BaseView);
    if (!WingRenderer || !WingFilter) return;
    if (wing == nullptr) {
        WingFilter->SetSharedMesh(nullptr);
        WingRenderer->SetEnabled(false);
        WingRenderer->SetPropertyBlock(engine::MaterialPropertyBlock(), 0);
        ApplyPaint();
        return;
    }
    const engine::Color mask = painted ? CarBodyMeshBuilder::kDetailsMask : engine::Color::White();
    WingFilter->SetSharedMesh(WingMeshBuilder::Build(wing->Mesh, CarBodyProfile(shape_), mask));
    WingRenderer->SetSharedMaterial(painted ? CarMaterials::Paint() : CarMaterials::Carbon());
    // Clears what the previous wing left behind. A carbon wing fitted after a painted one would
    // otherwise keep the old paint values, since ApplyPaint does not reach it.
    WingRenderer->SetPropertyBlock(engine::MaterialPropertyBlock(), 0);
    WingRenderer->SetEnabled(true);
    if (painted) {
        WingColor = WingRenderer;
        SetColorMeshes.push_back(WingRenderer);
    }
    ApplyPaint();
}

CarLook CarVisual::BuildLook(engine::GameObject& carRoot, const CarPreset& preset) {
    return Build(carRoot, preset).Look();
}

// The result is a snapshot of non-owning pointers. SetWing changes the painted renderers and
// WingColor, so a look taken before it is out of date afterwards.
CarLook CarVisual::Look() const {
    CarLook look;
    look.Body = BaseView.get();
    look.RearLights = RearLights.get();
    for (size_t i = 0; i < WheelViews.size() && i < look.WheelViews.size(); ++i)
        look.WheelViews[i] = WheelViews[i].get();
    for (const auto& renderer : SetColorMeshes)
        if (renderer) look.PaintedRenderers.push_back(renderer.get());
    for (const auto& filter : WheelsMeshes)
        if (filter) look.WheelMeshes.push_back(filter.get());
    look.WingRenderer = WingRenderer.get();
    look.WingFilter = WingFilter.get();
    look.WingColor = WingColor.get();
    return look;
}

bool CarVisual::SetWheels(int index) {
    // Unlike SetWing, -1 is refused here, as a car has no state without wheels.
    if (index < 0 || index >= static_cast<int>(wheelStyles_.size())) {
        engine::Log::Warning("Car has no wheels " + std::to_string(index) +
                             "; the wheels are left as they are.");
        return false;
    }
    SetWheels(wheelStyles_[static_cast<size_t>(index)]);
    return true;
}

void CarVisual::SetWheels(std::string_view style) {
    // An unknown style is recorded as FiveSpoke, so wheelStyle_ always names a style the builder
    // knows.
    wheelStyle_ = WheelMeshBuilder::IsStyle(style) ? std::string(style) : std::string("FiveSpoke");
    auto mesh = WheelMeshBuilder::Build(style, shape_.WheelRadius, shape_.WheelWidth);
    for (auto& filter : WheelsMeshes)
        if (filter) filter->SetSharedMesh(mesh);
}

engine::Bounds CarVisual::BodyBounds() const {
    // Without a body or its mesh the caller gets default-constructed bounds.
    if (!BaseView || BaseView->renderMesh() == nullptr) return {};
    return BaseView->renderMesh()->bounds();
}
