#pragma once
// The race HUD's look in one place: dark translucent rounded panels, one strong accent, white
// numerals with a thin dark outline. Sizes are reference units of a 1280 x 720 canvas in expand
// mode (a wide screen keeps the 720 units of height, a portrait one the 1280 of width).
#include "engine/math/Types.h"

struct HudStyle {
    static constexpr float kReferenceWidth = 1280.0f;
    static constexpr float kReferenceHeight = 720.0f;

    static constexpr float kMargin = 24.0f;
    static constexpr float kSpacing = 12.0f;
    static constexpr float kPanelRadius = 18.0f;
    static constexpr float kTouchTarget = 120.0f;  // the smallest thing a thumb presses

    static constexpr float kTextSmall = 22.0f;  // labels: never smaller
    static constexpr float kTextMedium = 28.0f;
    static constexpr float kNumberSmall = 34.0f;  // key numbers: 34 to 64
    static constexpr float kNumberMedium = 48.0f;
    static constexpr float kNumberLarge = 64.0f;
    static constexpr float kOutline = 2.0f;

    static constexpr engine::Color kPanel{0.04f, 0.05f, 0.07f, 0.62f};
    static constexpr engine::Color kPanelEdge{1.0f, 1.0f, 1.0f, 0.18f};
    static constexpr engine::Color kAccent{1.0f, 0.58f, 0.10f, 1.0f};
    static constexpr engine::Color kText{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::Color kLabel{0.78f, 0.80f, 0.85f, 1.0f};
    static constexpr engine::Color kTextOutline{0.0f, 0.0f, 0.0f, 0.8f};
    static constexpr engine::Color kTrack{1.0f, 1.0f, 1.0f, 0.16f};  // the empty part of a bar
    static constexpr engine::Color kDanger{0.90f, 0.16f, 0.14f, 1.0f};
    static constexpr engine::Color kHealth{0.35f, 0.86f, 0.42f, 1.0f};
    // Scores grow from white through yellow and orange to red.
    static constexpr engine::Color kScoreWhite{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::Color kScoreYellow{1.0f, 0.90f, 0.25f, 1.0f};
    static constexpr engine::Color kScoreOrange{1.0f, 0.58f, 0.10f, 1.0f};
    static constexpr engine::Color kScoreRed{1.0f, 0.22f, 0.16f, 1.0f};
};
