#pragma once
// Wheel models by style name (the names car definitions list in m_Wheels): a tyre with rounded
// shoulders and a rim of the chosen design, sized by the wheel's radius and width. The axle is the
// x axis and the rim's face looks along +x, the centre at the origin; left-hand wheels turn the
// model half a turn so their face looks outwards too.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"

class WheelMeshBuilder {
public:
    enum Slot { Tyre = 0, Rim = 1, SlotCount = 2 };

    // "Steel", "FiveSpoke", "SplitSpoke", "Mesh", "Turbine", "DeepDish".
    static const std::vector<std::string>& Styles();
    static bool IsStyle(std::string_view style);
    // An unknown style logs a warning and builds the five-spoke wheel.
    static std::shared_ptr<engine::Mesh> Build(std::string_view style, float radius, float width);
};
