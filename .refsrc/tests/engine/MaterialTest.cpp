/*
 * Checks how material properties are looked up, copied and defaulted. ResolveProperty asks the
 * slot block, then the renderer block, then the material, and yields null when none of them holds
 * a value; Material's own getters fall back to the shader's default in that case. The remaining
 * cases cover copied materials, values the shader does not read, render state that follows the
 * blend mode, and creation with an unknown shader name.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

TEST(Material, LookupOrderSlotBlockRendererBlockMaterialDefault) {
    auto mat = Material::Create("CarPaint");
    const int primary = Shader::PropertyToID("_DecalPrimaryColor");
    const int glow = Shader::PropertyToID("_Glow");
    MaterialPropertyBlock renderer, slot;

    // Nobody set it: the shader's default.
    EXPECT_EQ(ResolveProperty(primary, *mat, &renderer, &slot), nullptr);
    EXPECT_EQ(mat->GetColor(primary), Color::White());
    EXPECT_FLOAT_EQ(mat->GetFloat(glow), 1.0f);

    // The layers are filled from weakest to strongest, so each new value has to hide the one
    // before it: red, then green, then blue.
    mat->SetColor("_DecalPrimaryColor", Color::Red());
    EXPECT_EQ(ToColor(ResolveProperty(primary, *mat, &renderer, &slot)->value), Color::Red());
    renderer.SetColor("_DecalPrimaryColor", Color::Green());
    EXPECT_EQ(ToColor(ResolveProperty(primary, *mat, &renderer, &slot)->value), Color::Green());
    slot.SetColor(primary, Color::Blue());
    EXPECT_EQ(ToColor(ResolveProperty(primary, *mat, &renderer, &slot)->value), Color::Blue());
    // Blocks never change the shared material.
    EXPECT_EQ(mat->GetColor(primary), Color::Red());
    // Emptying the slot block uncovers the renderer's green again; without either block just the
    // material's red is left.
    slot.Clear();
    EXPECT_TRUE(slot.isEmpty());
    EXPECT_EQ(ToColor(ResolveProperty(primary, *mat, &renderer, &slot)->value), Color::Green());
    EXPECT_EQ(ToColor(ResolveProperty(primary, *mat, nullptr, nullptr)->value), Color::Red());
}

TEST(Material, InstanceCopyIsIndependent) {
    auto shared = Material::Create("Lit", "lamp");
    shared->SetFloat("_Glow", 0.5f);
    // The copy gets its own values but keeps pointing at the same shader, which the last check
    // compares.
    Material instance(*shared);
    instance.SetFloat("_Glow", 3.0f);
    instance.SetMainColor(Color::Red());
    EXPECT_FLOAT_EQ(shared->GetFloat("_Glow"), 0.5f);
    EXPECT_FLOAT_EQ(instance.GetFloat("_Glow"), 3.0f);
    EXPECT_EQ(shared->color(), Color::White());
    EXPECT_EQ(instance.color(), Color::Red());
    EXPECT_EQ(instance.shader(), shared->shader());
}

TEST(Material, PropertiesAndStates) {
    auto mat = Material::Create("Unlit");
    EXPECT_TRUE(mat->HasProperty("_Color"));
    EXPECT_FALSE(mat->HasProperty("_Glow"));
    mat->SetFloat("_Glow", 2.0f);  // a value set on a shader that does not read it is kept
    EXPECT_TRUE(mat->HasProperty("_Glow"));
    EXPECT_EQ(mat->GetTexture("_MainTex"), Texture2D::White());
    EXPECT_EQ(mat->GetTexture("_Nothing"), nullptr);
    EXPECT_EQ(mat->GetVector("_MainTex_ST"), Vector4(1, 1, 0, 0));

    EXPECT_EQ(mat->RenderQueue(), 2000);
    EXPECT_TRUE(mat->WritesDepth());
    // Assigning the field is enough: queue and depth writing follow it with no further call.
    mat->blendMode = BlendMode::Additive;
    EXPECT_EQ(mat->RenderQueue(), 3000);
    EXPECT_FALSE(mat->WritesDepth());
    EXPECT_TRUE(mat->IsTransparent());

    MaterialPropertyBlock block;
    // An unset float reads as 0, so HasProperty is needed to tell it from a stored 0.
    EXPECT_FLOAT_EQ(block.GetFloat("_Glow"), 0.0f);
    EXPECT_FALSE(block.HasProperty("_Glow"));
}

TEST(Material, UnknownShaderFallsBackToLitWithAnError) {
    LogCapture cap;
    auto mat = Material::Create("Nope");
    EXPECT_TRUE(cap.Contains(LogType::Error, "Shader not found: Nope"));
    EXPECT_EQ(mat->shader()->name(), "Lit");
    for (const char* name : {"Lit", "Unlit", "CarPaint", "Particles"})
        EXPECT_NE(Shader::Find(name), nullptr) << name;
}

}  // namespace
}  // namespace engine
