#pragma once
// One paint choice: a colour and how glossy it is.
#include "engine/math/Types.h"

struct CarColorPreset {
    engine::Color m_Color = engine::Color::White();  // RGBA, 0 to 1
    float m_Smoothness = 0.5f;

    const engine::Color& Color() const { return m_Color; }
    float Smoothness() const { return m_Smoothness; }

    friend bool operator==(const CarColorPreset&, const CarColorPreset&) = default;
};
