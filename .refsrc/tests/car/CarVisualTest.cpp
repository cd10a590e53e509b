// The car's look as a component: what Build puts under the car, the handles it hands out, and the
// tuning operations (paint through property blocks, wing and wheel swaps), headless.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "car/definition/DataCarPreset.h"
#include "car/visual/CarBodyMeshBuilder.h"
#include "car/visual/CarMaterials.h"
#include "car/visual/CarVisual.h"
#include "car/visual/WheelMeshBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace {

using Preset = Orrindale::Kestova::Data::CarPreset;

// The engine is a plain member, so it exists before SetUp runs and GoogleTest gives each test a
// fresh one with its own object hierarchy. The preset is only a borrowed pointer that SetUp fills.
struct CarVisualFixture : ::testing::Test {
    engine::Engine engine;
    const Preset* preset = nullptr;

    // The root has to be set before Load, since the preset is named relative to it. A failed
    // ASSERT in here makes GoogleTest skip the test body, so the tests use the preset without
    // checking it again.
    void SetUp() override {
        engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
        // Vireo: three wings (Ducktail painted, Street blade painted, GT wing carbon), four wheels.
        preset = engine::Resources::Load<Preset>("cars/vireo");
        ASSERT_NE(preset, nullptr);
        // The count is checked first because the next lines index up to wing 2. The materials are
        // pinned because the wing swap test relies on wing 0 being painted and wing 2 being
        // carbon.
        ASSERT_GE(preset->Wings().size(), 3u);
        ASSERT_EQ(preset->Wings()[2]->Material, "Carbon");
        ASSERT_NE(preset->Wings()[0]->Material, "Carbon");
    }

    // Each call makes a new root, so a test can call this twice to get two separate cars, as the
    // brake glow test does.
    CarVisual& BuildCar() {
        engine::GameObject& root = engine::GameObject::Create("Car");
        return CarVisual::Build(root, *preset);
    }

    // Reads the colour from the renderer's property block for the paint slot, not from its
    // material, so it sees the value set for this one renderer. It serves the body and a painted
    // wing alike, as both keep their paint under the same slot index.
    static engine::Color PaintOf(const engine::MeshRenderer& r, const char* property) {
        engine::MaterialPropertyBlock block;
        r.GetPropertyBlock(block, CarBodyMeshBuilder::Paint);
        return block.GetColor(property);
    }
};

// Handles that later lines dereference are checked with ASSERT, so a missing one ends the test
// there instead of crashing it.
TEST_F(CarVisualFixture, BuildHandsOutEveryHandleTheCarNeeds) {
    CarVisual& look = BuildCar();
    ASSERT_TRUE(look.BaseView);
    ASSERT_TRUE(look.RearLights);
    ASSERT_TRUE(look.WingRenderer);
    ASSERT_TRUE(look.WingFilter);
    ASSERT_EQ(look.WheelViews.size(), 4u);
    ASSERT_EQ(look.WheelsMeshes.size(), 4u);
    ASSERT_EQ(look.SetColorMeshes.size(), 1u);
    EXPECT_EQ(look.SetColorMeshes[0].get(), look.BaseView.get());

    // One material per slot, each a different one, and the rear lights apart with their glow.
    const auto& slots = look.BaseView->sharedMaterials();
    ASSERT_EQ(slots.size(), static_cast<size_t>(CarBodyMeshBuilder::SlotCount));
    EXPECT_EQ(look.BaseView->renderMesh()->subMeshCount(), CarBodyMeshBuilder::SlotCount);
    for (size_t i = 0; i < slots.size(); ++i)
        for (size_t j = i + 1; j < slots.size(); ++j) EXPECT_NE(slots[i], slots[j]);
    EXPECT_EQ(slots[CarBodyMeshBuilder::Paint]->shader()->name(), "CarPaint");
    EXPECT_NE(look.RearLights.get(), look.BaseView.get());
    ASSERT_NE(look.RearLights->sharedMaterial(), nullptr);
    EXPECT_TRUE(look.RearLights->sharedMaterial()->HasProperty("_Glow"));
    // 1 is the glow of a car that is not braking; the brake glow test raises one car's lights from
    // this value to 3.
    EXPECT_FLOAT_EQ(look.RearLights->sharedMaterial()->GetFloat("_Glow"), 1.0f);

    // No wing until one is fitted; the first wheel style of the car.
    EXPECT_FALSE(look.WingRenderer->enabled());
    // An index of -1 means no wing. The wing renderer and filter exist even then, and SetWing
    // later fills or empties them.
    EXPECT_EQ(look.WingIndex(), -1);
    EXPECT_EQ(look.WheelStyle(), preset->Wheels().front());

    // Body bounds are the generated body's, in the car's frame.
    const CarBodyShape& s = preset->CarTemplate().Body;
    EXPECT_NEAR(look.BodyBounds().Size().z, s.Length, 1e-3f);
}

TEST_F(CarVisualFixture, WheelViewsSitAtTheAxlesWithTheirFacesOutwards) {
    CarVisual& look = BuildCar();
    const CarBodyShape& s = preset->CarTemplate().Body;
    // The order is front left, front right, rear left, rear right, with left at negative x and the
    // front at positive z. The height equals the wheel radius, so the tyres touch the ground at y
    // = 0.
    const engine::Vector3 expected[4] = {
        {-s.TrackFront * 0.5f, s.WheelRadius, s.WheelBase * 0.5f},
        {s.TrackFront * 0.5f, s.WheelRadius, s.WheelBase * 0.5f},
        {-s.TrackRear * 0.5f, s.WheelRadius, -s.WheelBase * 0.5f},
        {s.TrackRear * 0.5f, s.WheelRadius, -s.WheelBase * 0.5f},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const engine::Vector3 at = look.WheelViews[static_cast<size_t>(i)]->transform().localPosition();
        EXPECT_NEAR(glm::distance(at, expected[i]), 0.0f, 1e-5f);
        // The model's face (+x in the mesh) points away from the car's centre line.
        const engine::Transform& model = look.WheelsMeshes[static_cast<size_t>(i)]->transform();
        const engine::Vector3 face = model.rotation() * engine::Vector3(1, 0, 0);
        // The product is positive only when both signs agree: a wheel at negative x must show a
        // face with negative x. One shared mesh can therefore serve both sides only if the models
        // on one side are turned round.
        EXPECT_GT(face.x * expected[i].x, 0.0f);
        // The model hangs under its wheel view, so moving or turning the view carries the model
        // along.
        EXPECT_EQ(model.parent(), &look.WheelViews[static_cast<size_t>(i)]->transform());
    }
    // All four share one model.
    EXPECT_EQ(look.WheelsMeshes[0]->sharedMesh(), look.WheelsMeshes[3]->sharedMesh());
}

TEST_F(CarVisualFixture, PaintGoesThroughPropertyBlocksAndLeavesSharedMaterialsAlone) {
    CarVisual& look = BuildCar();
    // Read after Build, so the comparison at the end covers the SetPaint and SetColors calls
    // below.
    const engine::Color sharedBefore = CarMaterials::Paint()->GetColor("_DecalPrimaryColor");
    // Build applies the car's first colours: body, details, windows; the decals follow the body.
    EXPECT_EQ(PaintOf(*look.BaseView, "_DecalPrimaryColor"), preset->AvailibleColors()[0].Color());
    EXPECT_EQ(PaintOf(*look.BaseView, "_DecalSecondaryColor"), preset->SecondaryColors()[0].Color());
    EXPECT_EQ(PaintOf(*look.BaseView, "_DecalTertiaryColor"), preset->AvailibleColors()[0].Color());
    // The windows have a slot and a block of their own, and their colour goes by a different
    // property name than the paint's.
    engine::MaterialPropertyBlock glass;
    look.BaseView->GetPropertyBlock(glass, CarBodyMeshBuilder::Glass);
    EXPECT_EQ(glass.GetColor("_Color"), preset->TertiaryColors()[0].Color());

    // The second value of a colour preset is its smoothness, which SetPaint must pass on together
    // with the colour.
    const CarColorPreset red{engine::Color{0.8f, 0.1f, 0.1f, 1.0f}, 0.9f};
    look.SetPaint(red);
    EXPECT_EQ(PaintOf(*look.BaseView, "_DecalPrimaryColor"), red.Color());
    engine::MaterialPropertyBlock block;
    look.BaseView->GetPropertyBlock(block, CarBodyMeshBuilder::Paint);
    EXPECT_FLOAT_EQ(block.GetFloat("_Smoothness"), 0.9f);
    // Details stay; with a decal colour the stripes take it.
    EXPECT_EQ(PaintOf(*look.BaseView, "_DecalSecondaryColor"), preset->SecondaryColors()[0].Color());
    const CarColorPreset white{engine::Color::White(), 0.5f};
    // The optional fourth argument is a pointer to the decal colour. White differs from the red
    // used for the other three, so a stripe that merely followed the body would be noticed.
    look.SetColors(red, red, red, &white);
    EXPECT_EQ(PaintOf(*look.BaseView, "_DecalTertiaryColor"), engine::Color::White());

    // The shared material is used by every car with this paint, so a colour written to it would
    // repaint them all. The next check shows that the renderer still refers to that very object
    // and not to a private copy.
    EXPECT_EQ(CarMaterials::Paint()->GetColor("_DecalPrimaryColor"), sharedBefore);
    EXPECT_EQ(look.BaseView->sharedMaterials()[0], CarMaterials::Paint()) << "no material copy was made";
}

TEST_F(CarVisualFixture, WingSwapReplacesTheMeshAndFollowsItsFinish) {
    CarVisual& look = BuildCar();
    const CarColorPreset green{engine::Color{0.1f, 0.6f, 0.2f, 1.0f}, 0.6f};

    ASSERT_TRUE(look.SetWing(0));  // painted ducktail
    const engine::Mesh* ducktail = look.WingFilter->sharedMesh().get();
    ASSERT_NE(ducktail, nullptr);
    EXPECT_TRUE(look.WingRenderer->enabled());
    // WingColor refers to the wing renderer while a painted wing is fitted and is empty for
    // carbon. SetColorMeshes follows suit: the body alone makes one entry, and a painted wing adds
    // the second.
    EXPECT_EQ(look.WingColor.get(), look.WingRenderer.get());
    EXPECT_EQ(look.WingRenderer->sharedMaterial(), CarMaterials::Paint());
    ASSERT_EQ(look.SetColorMeshes.size(), 2u);
    // The current body colour is passed back for the first and third arguments, so green reaches
    // just the details, and the wing must take it under the secondary colour.
    look.SetColors(look.BodyColor(), green, look.BodyColor());
    EXPECT_EQ(PaintOf(*look.WingRenderer, "_DecalSecondaryColor"), green.Color());

    ASSERT_TRUE(look.SetWing(2));  // carbon GT wing
    EXPECT_NE(look.WingFilter->sharedMesh().get(), ducktail);
    EXPECT_FALSE(look.WingColor);
    EXPECT_EQ(look.WingRenderer->sharedMaterial(), CarMaterials::Carbon());
    EXPECT_EQ(look.SetColorMeshes.size(), 1u);
    // The same renderer carried the green block a moment ago. If the swap did not clear it, the
    // old paint would be applied over the carbon material.
    engine::MaterialPropertyBlock block;
    look.WingRenderer->GetPropertyBlock(block, 0);
    EXPECT_TRUE(block.isEmpty()) << "the carbon wing keeps its own finish";
    EXPECT_EQ(look.WingIndex(), 2);

    // Taking the wing off is a valid request, so -1 returns true, unlike the out-of-range indices
    // in the next test.
    ASSERT_TRUE(look.SetWing(-1));
    EXPECT_FALSE(look.WingRenderer->enabled());
    EXPECT_EQ(look.WingFilter->sharedMesh(), nullptr);
    EXPECT_EQ(look.WingIndex(), -1);
}

TEST_F(CarVisualFixture, OutOfRangeWingOrWheelsChangeNothing) {
    CarVisual& look = BuildCar();
    ASSERT_TRUE(look.SetWing(1));
    const auto wing = look.WingFilter->sharedMesh();
    const auto wheels = look.WheelsMeshes[0]->sharedMesh();
    // The capture starts after the successful SetWing(1), so its entries come from the refused
    // calls below.
    engine::LogCapture log;
    EXPECT_FALSE(look.SetWing(7));
    // -1 means no wing, which makes -2 the nearest index below the valid range.
    EXPECT_FALSE(look.SetWing(-2));
    EXPECT_FALSE(look.SetWheels(9));
    EXPECT_EQ(look.WingFilter->sharedMesh(), wing);
    EXPECT_EQ(look.WingIndex(), 1);
    EXPECT_EQ(look.WheelsMeshes[0]->sharedMesh(), wheels);
    // Each refused call logs one message, in call order, so entry 0 is about wing 7 and entry 2
    // about the wheels. The size is asserted first because the entries are then indexed.
    ASSERT_EQ(log.Entries().size(), 3u);
    EXPECT_EQ(log.Entries()[0].message, "Car has no wing 7; the wing is left as it is.");
    EXPECT_EQ(log.Entries()[2].message, "Car has no wheels 9; the wheels are left as they are.");
}

TEST_F(CarVisualFixture, WheelSwapReplacesAllFourModels) {
    CarVisual& look = BuildCar();
    const auto before = look.WheelsMeshes[0]->sharedMesh();
    ASSERT_TRUE(look.SetWheels(1));
    EXPECT_EQ(look.WheelStyle(), preset->Wheels()[1]);
    for (const auto& filter : look.WheelsMeshes) {
        // Every wheel is compared with the old mesh and with wheel 0, so a swap that missed one
        // wheel, or gave it a model of its own, fails.
        EXPECT_NE(filter->sharedMesh(), before);
        EXPECT_EQ(filter->sharedMesh(), look.WheelsMeshes[0]->sharedMesh());
    }
}

TEST_F(CarVisualFixture, BrakeGlowOnTheRearLightsOwnInstanceOnly) {
    CarVisual& a = BuildCar();
    CarVisual& b = BuildCar();
    // material() gives this renderer an instance of its own, so the write must reach neither the
    // second car nor the shared material, both of which stay at 1.
    a.RearLights->material()->SetFloat("_Glow", 3.0f);
    EXPECT_FLOAT_EQ(a.RearLights->material()->GetFloat("_Glow"), 3.0f);
    EXPECT_FLOAT_EQ(b.RearLights->material()->GetFloat("_Glow"), 1.0f);
    EXPECT_FLOAT_EQ(CarMaterials::RearLights()->GetFloat("_Glow"), 1.0f);
}

TEST_F(CarVisualFixture, InstancesOfATemplatePointAtTheirOwnParts) {
    engine::GameObject& original = engine.CreateTemplate("Car Template");
    CarVisual& templateLook = CarVisual::Build(original, *preset);
    // A wing is fitted before the copy is made, so the copy has to take over a state that differs
    // from a freshly built car.
    templateLook.SetWing(1);
    engine::GameObject& copy = engine.Instantiate(original);
    CarVisual* look = copy.GetComponent<CarVisual>();
    ASSERT_NE(look, nullptr);
    ASSERT_TRUE(look->BaseView);
    // Going from a part up to its parent shows whose hierarchy it belongs to. A handle copied
    // unchanged would lead to the template's root instead of the copy.
    EXPECT_EQ(&look->BaseView->gameObject().transform().parent()->gameObject(), &copy);
    EXPECT_EQ(&look->WheelViews[0]->transform().parent()->gameObject(), &copy);
    EXPECT_EQ(&look->WingFilter->gameObject().transform().parent()->gameObject(), &copy);
    EXPECT_EQ(look->WingIndex(), 1);
    // Painting the copy leaves the template alone.
    look->SetPaint({engine::Color{0.2f, 0.2f, 0.9f, 1.0f}, 0.5f});
    EXPECT_EQ(PaintOf(*templateLook.BaseView, "_DecalPrimaryColor"), preset->AvailibleColors()[0].Color());
}

}  // namespace
