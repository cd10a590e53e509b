#include "car/visual/WheelMeshBuilder.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "car/visual/FacetMeshBuilder.h"
#include "engine/core/Log.h"

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr int kSegments = 20;
constexpr Color kRubber{0.09f, 0.09f, 0.095f, 1.0f};
constexpr Color kShadow{0.03f, 0.03f, 0.035f, 1.0f};
constexpr Color kSilver{0.78f, 0.79f, 0.81f, 1.0f};
constexpr Color kGunmetal{0.36f, 0.37f, 0.40f, 1.0f};
constexpr Color kSteel{0.20f, 0.21f, 0.22f, 1.0f};
constexpr Color kPolished{0.92f, 0.92f, 0.93f, 1.0f};

struct RimDesign {
    int spokes = 5;
    float spokeWidth = 0.22f;  // share of the rim radius
    float splitAngle = 0.0f;   // degrees between the two halves of a split spoke; 0 = single
    float tilt = 0.0f;         // degrees a spoke leans off the radial line (crossed when negative)
    float dish = 0.02f;        // metres the spokes sit in from the face
    float lip = 0.10f;         // share of the rim radius taken by the outer lip
    float rimShare = 0.64f;    // rim radius over tyre radius
    bool disc = false;         // a closed steel disc
    Color color = kSilver;
    Color lipColor = kSilver;
};

RimDesign Design(std::string_view style) {
    RimDesign d;
    if (style == "Steel") {
        d.disc = true;
        d.spokes = 6;
        d.color = kSteel;
        d.lipColor = kSteel;
        d.rimShare = 0.6f;
        d.dish = 0.03f;
    } else if (style == "SplitSpoke") {
        d.spokeWidth = 0.09f;
        d.splitAngle = 9.0f;
        d.color = kGunmetal;
        d.lipColor = kSilver;
    } else if (style == "Mesh") {
        d.spokes = 10;
        d.spokeWidth = 0.06f;
        d.tilt = -22.0f;
        d.color = kSilver;
        d.rimShare = 0.66f;
    } else if (style == "Turbine") {
        d.spokes = 12;
        d.spokeWidth = 0.11f;
        d.tilt = 28.0f;
        d.color = kGunmetal;
        d.lipColor = kGunmetal;
    } else if (style == "DeepDish") {
        d.spokes = 6;
        d.spokeWidth = 0.15f;
        d.dish = 0.075f;
        d.lip = 0.2f;
        d.rimShare = 0.66f;
        d.color = kSilver;
        d.lipColor = kPolished;
    }
    return d;
}

// A bar in the rim's face plane from radius r0 at `angle` out to radius r1, leaning `tilt` degrees
// off the radial line.
void Spoke(FacetMeshBuilder& b, float faceX, float depth, float angle, float tilt, float r0, float r1,
           float width) {
    const float c = std::cos(glm::radians(tilt));
    const float length = -r0 * c + std::sqrt(std::max(r0 * r0 * c * c - r0 * r0 + r1 * r1, 0.0f));
    engine::Matrix4x4 m(1.0f);
    m = glm::rotate(m, angle, Vector3(1, 0, 0));
    m = glm::translate(m, Vector3(faceX, r0, 0.0f));
    m = glm::rotate(m, glm::radians(tilt), Vector3(1, 0, 0));
    b.SetTransform(m);
    b.Box({-depth * 0.5f, length * 0.5f, 0.0f}, {depth, length, width});
    b.SetTransform(engine::Matrix4x4(1.0f));
}

}  // namespace

const std::vector<std::string>& WheelMeshBuilder::Styles() {
    static const std::vector<std::string> styles = {"Steel", "FiveSpoke", "SplitSpoke",
                                                    "Mesh",  "Turbine",   "DeepDish"};
    return styles;
}

bool WheelMeshBuilder::IsStyle(std::string_view style) {
    const auto& s = Styles();
    return std::find(s.begin(), s.end(), style) != s.end();
}

std::shared_ptr<engine::Mesh> WheelMeshBuilder::Build(std::string_view style, float radius, float width) {
    if (!IsStyle(style))
        engine::Log::Warning("Wheel style '" + std::string(style) + "' is unknown; using FiveSpoke.");
    const RimDesign d = Design(IsStyle(style) ? style : "FiveSpoke");
    radius = std::max(radius, 0.1f);
    width = std::clamp(width, 0.05f, radius * 1.5f);
    const float hw = width * 0.5f;
    const float rim = radius * d.rimShare;
    const float shoulder = std::min(0.3f * (radius - rim), 0.25f * width);

    FacetMeshBuilder b(SlotCount);

    // Tyre: tread, rounded shoulders, sidewalls down to the rim, the bore inside.
    b.SetSlot(Tyre);
    b.SetColor(kRubber);
    const Vector2 tyre[] = {
        {-hw + shoulder, radius}, {hw - shoulder, radius}, {hw, radius - shoulder}, {hw, rim}, {-hw, rim},
        {-hw, radius - shoulder},
    };
    b.Lathe(tyre, kSegments);
    // Darkness behind the spokes, so the wheel does not look hollow.
    b.SetColor(kShadow);
    const float back = hw - d.dish - 0.05f;
    const Vector2 backing[] = {
        {back - 0.01f, 0.0f}, {back - 0.01f, rim * 0.98f}, {back, rim * 0.98f}, {back, 0.0f}};
    b.Lathe(backing, kSegments);

    // Rim: the lip at the face and a barrel running back into the tyre.
    b.SetSlot(Rim);
    b.SetColor(d.lipColor);
    const float lipInner = rim * (1.0f - d.lip);
    const Vector2 lip[] = {{hw - d.dish - 0.01f, rim * 0.99f},
                           {hw + 0.004f, rim * 0.99f},
                           {hw + 0.004f, lipInner},
                           {hw - d.dish - 0.01f, lipInner}};
    b.Lathe(lip, kSegments);

    // Face: a disc or spokes from the hub to the lip, and a hub cap.
    b.SetColor(d.color);
    const float face = hw - d.dish;
    const float depth = 0.022f;
    const float hub = rim * 0.24f;
    if (d.disc) {
        const Vector2 disc[] = {
            {face - depth, 0.0f}, {face - depth, lipInner + 0.004f}, {face, lipInner + 0.004f}, {face, 0.0f}};
        b.Lathe(disc, kSegments);
        // Round holes read as dark pads on the disc.
        b.SetSlot(Tyre);
        b.SetColor(kShadow);
        for (int i = 0; i < d.spokes; ++i)
            Spoke(b, face + 0.003f, 0.006f, kTwoPi * static_cast<float>(i) / static_cast<float>(d.spokes),
                  0.0f, rim * 0.52f, rim * 0.72f, rim * 0.16f);
        b.SetSlot(Rim);
        b.SetColor(d.color);
    } else {
        const float width2 = d.spokeWidth * rim;
        for (int i = 0; i < d.spokes; ++i) {
            const float angle = kTwoPi * static_cast<float>(i) / static_cast<float>(d.spokes);
            const float tilt = d.tilt < 0.0f ? (i % 2 == 0 ? d.tilt : -d.tilt) : d.tilt;
            const float reach = lipInner + 0.004f;
            if (d.splitAngle > 0.0f) {
                for (float s : {-0.5f, 0.5f})
                    Spoke(b, face, depth, angle + glm::radians(d.splitAngle * s), 0.0f, hub * 0.8f, reach,
                          width2);
            } else {
                Spoke(b, face, depth, angle, tilt, hub * 0.8f, reach, width2);
            }
        }
    }
    b.SetColor(d.disc ? kSilver : d.color);
    const Vector2 cap[] = {
        {face - depth, 0.0f}, {face - depth, hub}, {face + 0.012f, hub * 0.8f}, {face + 0.016f, 0.0f}};
    b.Lathe(cap, 10);
    return b.Build("Wheel " + std::string(IsStyle(style) ? style : "FiveSpoke"));
}
