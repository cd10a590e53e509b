#pragma once
// A rear wing the player can fit. Meshes are generated in code, so the "mesh" is the handful of
// numbers the wing builder needs; the material names the paint the wing takes.
#include <string>

#include "engine/core/Object.h"

struct WingMesh {
    std::string Style = "Blade";  // Blade (flat plane on two stands), Ducktail (lip on the boot lid)
    float Span = 1.4f;            // metres across
    float Chord = 0.25f;          // metres front to back
    float StandHeight = 0.2f;     // metres above the boot lid
    float Angle = 8.0f;           // degrees of attack

    friend bool operator==(const WingMesh&, const WingMesh&) = default;
};

class WingPreset : public engine::Object {
public:
    WingMesh Mesh;
    std::string Material = "Body";  // "Body" takes the car's secondary paint, "Carbon" a fixed dark finish
};
