/*
 * Compares the screen's height and width on enabling and in every LateUpdate, and applies the
 * matching reference and positions. applied_ holds the last state, so an unchanged orientation
 * costs one comparison.
 */
#include "race/hud/PortraitLayout.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

PortraitLayout& PortraitLayout::Attach(engine::CanvasScaler& scaler) {
    auto& layout = scaler.gameObject().AddComponent<PortraitLayout>();
    layout.scaler = &scaler;
    layout.landscapeReference = scaler.referenceResolution;
    return layout;
}

void PortraitLayout::Add(engine::RectTransform& rect, engine::Vector2 offset) {
    // The landscape position is stored before the offset is added, so a piece joined in portrait
    // can still return to it.
    moves.push_back({&rect, rect.anchoredPosition, offset});
    if (applied_ == 1) rect.anchoredPosition += offset;
}

bool PortraitLayout::ScreenIsPortrait() {
    return engine::Screen::height() > engine::Screen::width();
}

void PortraitLayout::OnEnable() {
    Apply(ScreenIsPortrait());
}

void PortraitLayout::LateUpdate() {
    Apply(ScreenIsPortrait());
}

void PortraitLayout::Apply(bool portrait) {
    if (applied_ == static_cast<int>(portrait)) return;
    applied_ = static_cast<int>(portrait);
    if (scaler)
        scaler->referenceResolution =
            portrait ? engine::Vector2(kPortraitReferenceWidth, landscapeReference.y) : landscapeReference;
    // Positions are computed from the stored one, so repeated turns do not add up.
    for (const Move& m : moves)
        if (m.rect) m.rect->anchoredPosition = portrait ? m.landscape + m.offset : m.landscape;
}
