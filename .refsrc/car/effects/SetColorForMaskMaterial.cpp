/*
 * Sends three colours and a smoothness to one renderer slot in a single call.
 */
#include "car/effects/SetColorForMaskMaterial.h"

void SetColorForMaskMaterial::SetColor(const engine::Color& primary, const engine::Color& secondary,
                                       const engine::Color& tertiary, float smoothness) {
    if (!Renderer) return;
    // Built afresh, so the block holds nothing from an earlier call.
    engine::MaterialPropertyBlock block;
    block.SetColor("_DecalPrimaryColor", primary);
    block.SetColor("_DecalSecondaryColor", secondary);
    block.SetColor("_DecalTertiaryColor", tertiary);
    block.SetFloat("_Smoothness", smoothness);
    Renderer->SetPropertyBlock(block, MaterialIndex);
}
