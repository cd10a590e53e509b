#pragma once
// The interface's look in one asset (assets/UI/Style.json): the palette, corner radii, font sizes
// and spacing every window, popup and HUD widget takes its look from. Reference resolution
// 1280x720 in expand mode: a wider screen keeps the height, a portrait one the width, so the
// reference area is always whole on screen. Sizes are reference units.
#include <array>
#include <string>

#include "engine/core/ScriptableObject.h"
#include "engine/math/Types.h"

namespace Orrindale::Kestova {

class UIStyle : public engine::ScriptableObject {
    ENGINE_ASSET(UIStyle)
public:
    static constexpr const char* kPath = "UI/Style";

    engine::Vector2 ReferenceResolution{1280.0f, 720.0f};

    // Palette.
    engine::Color Panel{0.05f, 0.06f, 0.09f, 0.82f};    // dark translucent panels
    engine::Color PanelEdge{1.0f, 1.0f, 1.0f, 0.10f};   // their thin outline
    engine::Color Scrim{0.0f, 0.0f, 0.0f, 0.55f};       // behind a popup
    engine::Color Accent{1.0f, 0.27f, 0.16f, 1.0f};     // the one strong colour
    engine::Color AccentText = engine::Color::White();  // on the accent
    engine::Color Button{0.16f, 0.18f, 0.23f, 0.95f};   // a secondary button
    engine::Color Text = engine::Color::White();        // numerals and labels
    engine::Color TextDim{0.70f, 0.73f, 0.80f, 1.0f};   // captions
    engine::Color Outline{0.0f, 0.0f, 0.0f, 0.85f};     // the thin dark edge of white numerals
    engine::Color Good{0.35f, 0.85f, 0.40f, 1.0f};
    engine::Color Warning{1.0f, 0.80f, 0.15f, 1.0f};
    engine::Color Danger{0.95f, 0.20f, 0.18f, 1.0f};
    // Score colours by rising multiplier: white, yellow, orange, red.
    std::array<engine::Color, 4> Score{engine::Color::White(), engine::Color{1.0f, 0.90f, 0.25f, 1.0f},
                                       engine::Color{1.0f, 0.55f, 0.10f, 1.0f},
                                       engine::Color{0.95f, 0.18f, 0.10f, 1.0f}};

    // Radii.
    float PanelRadius = 18.0f;
    float ButtonRadius = 14.0f;
    float SmallRadius = 8.0f;

    // Font sizes.
    float CaptionSize = 22.0f;
    float BodySize = 26.0f;
    float TitleSize = 40.0f;
    float NumberSize = 48.0f;
    float BigNumberSize = 64.0f;
    float OutlineWidth = 1.5f;

    // Spacing.
    float Margin = 24.0f;
    float Gap = 16.0f;
    float TouchTarget = 120.0f;  // the least side of anything a thumb presses
    float ButtonHeight = 120.0f;

    // The shared style: the asset, or these defaults when it cannot be read.
    static const UIStyle& Current();

    void FromJson(const nlohmann::json& json) override;
};

}  // namespace Orrindale::Kestova
