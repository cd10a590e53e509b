/*
 * Makes a rear wing by stretching a side-view section across the car, sized and placed from the
 * body profile. Build chooses deck or roof placement once and hands it to Ducktail or Blade, which
 * compute the section in car z and y and pass it to Extrude while the side-view transform is set.
 * Both restore the identity afterwards; Blade relies on that for its end plates and stands, which
 * are given in car coordinates.
 */
#include "car/visual/WingMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/trigonometric.hpp>

#include "car/visual/CarBodyProfile.h"
#include "car/visual/FacetMeshBuilder.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// Sections are drawn in the car's side view (x' = car z, y' = car y) and lofted across the car:
// local z' runs along car -x, a proper rotation, so the winding survives.
engine::Matrix4x4 SideViewToCar() {
    // GLM indexes columns, so m[0] to m[2] say where the local axes go: (2, 1, 0.5) becomes (-0.5,
    // 1, 2). The determinant is +1, so the builder swaps no corners.
    engine::Matrix4x4 m(0.0f);
    m[0] = engine::Vector4(0, 0, 1, 0);
    m[1] = engine::Vector4(0, 1, 0, 0);
    m[2] = engine::Vector4(-1, 0, 0, 0);
    m[3] = engine::Vector4(0, 0, 0, 1);
    return m;
}

// `section` clockwise in the side view (x' forwards, y' up).
void Extrude(FacetMeshBuilder& b, const std::vector<Vector2>& section, float span) {
    std::vector<std::vector<Vector3>> rings(2);
    for (const Vector2& q : section) {
        rings[0].emplace_back(q.x, q.y, -span * 0.5f);
        rings[1].emplace_back(q.x, q.y, span * 0.5f);
    }
    Vector2 centre(0.0f);
    for (const Vector2& q : section) centre += q;
    centre /= static_cast<float>(section.size());
    // Loft sets the colour for each band, so handing back the current one keeps the colour chosen
    // in Build.
    b.Loft(
        rings, [](int, int) { return 0; }, [&b](int, int) { return b.currentColor(); });
    b.Cap(rings[0], Vector3(centre, -span * 0.5f), false);
    b.Cap(rings[1], Vector3(centre, span * 0.5f), true);
}

// Positive degrees raise what lies behind the pivot: an offset of (-0.1, 0) at 30 degrees becomes
// about (-0.087, 0.05), so the trailing edge goes up and the nose down.
Vector2 Pitch(const Vector2& q, const Vector2& pivot, float degrees) {
    const float a = glm::radians(degrees);
    const Vector2 d = q - pivot;
    return {pivot.x + d.x * std::cos(a) + d.y * std::sin(a), pivot.y - d.x * std::sin(a) + d.y * std::cos(a)};
}

void Blade(FacetMeshBuilder& b, const WingMesh& w, const CarBodyProfile& p, bool onDeck) {
    const float chord = std::clamp(w.Chord, 0.08f, 0.6f);
    const float t = std::max(0.1f * chord, 0.018f);
    float le, baseY, wingY, standZ;
    if (onDeck) {
        const float te = p.TailZ() + 0.03f;
        le = te + chord;
        standZ = te + chord * 0.5f;
        baseY = p.TopAt(standZ) - 0.02f;
        wingY = p.TopAt(standZ) + std::max(w.StandHeight, 0.05f);
    } else {
        // Before pitching, the nose sits 0.12 ahead of the roof's rear edge, so a chord of 0.25
        // overhangs that edge by 0.13.
        le = p.RoofRearZ() + 0.12f;
        standZ = p.RoofRearZ() + 0.06f;
        baseY = p.Height() - 0.04f;
        wingY = p.Height() + std::max(w.StandHeight * 0.35f, 0.04f);
    }
    const float span = std::clamp(w.Span, 0.4f, p.HalfWidth() * 2.0f);
    // Aerofoil, trailing edge first along the top.
    const Vector2 pivot(le - chord * 0.5f, wingY + t * 0.3f);
    std::vector<Vector2> section = {
        {le - chord, wingY + t * 0.55f},         {le - chord * 0.55f, wingY + t},
        {le - chord * 0.12f, wingY + t * 0.85f}, {le, wingY + t * 0.3f},
        {le - chord * 0.2f, wingY - t * 0.05f},  {le - chord * 0.85f, wingY + t * 0.25f},
    };
    // On the deck the pivot lies at standZ, right above the stands, so the blade keeps its height
    // there whatever the angle.
    for (Vector2& q : section) q = Pitch(q, pivot, w.Angle);

    b.SetTransform(SideViewToCar());
    Extrude(b, section, span);
    b.SetTransform(engine::Matrix4x4(1.0f));

    // End plates and stands.
    const float plateH = t * 2.2f + chord * std::sin(glm::radians(std::abs(w.Angle)));
    for (float side : {-1.0f, 1.0f}) {
        b.Box({side * (span * 0.5f + 0.006f), pivot.y, pivot.x}, {0.012f, plateH, chord * 1.1f});
        const float standTop = wingY + t * 0.3f;
        if (standTop - baseY > 0.01f)
            b.Box({side * span * 0.3f, 0.5f * (baseY + standTop), standZ},
                  {0.025f, standTop - baseY, chord * 0.4f});
    }
}

void Ducktail(FacetMeshBuilder& b, const WingMesh& w, const CarBodyProfile& p, bool onDeck) {
    const float chord = std::clamp(w.Chord, 0.08f, 0.5f);
    const float rise = 0.03f + chord * std::tan(glm::radians(std::clamp(w.Angle, 0.0f, 40.0f)));
    std::vector<Vector2> section;
    float span;
    if (onDeck) {
        const float rear = p.TailZ() + CarBodyProfile::kProud + 0.005f;
        const float front = rear + chord;
        span = std::min(w.Span, 2.0f * (p.HalfWidthAt(rear) - p.ShoulderInset()));
        section = {{rear, p.TopAt(rear) + rise},
                   {front, p.TopAt(front) + 0.004f},
                   {front, p.TopAt(front) - 0.02f},
                   {rear, p.TopAt(rear) - 0.02f}};
    } else {
        // A lip carrying the roof line back over the rear glass.
        const float front = p.RoofRearZ() + 0.08f;
        // With a chord of 0.25 the lip runs from 0.08 ahead of the roof's rear edge to 0.2 behind
        // it.
        const float rear = p.RoofRearZ() - chord * 0.8f;
        const float top = p.Height() - 0.005f;
        span = std::min(w.Span, 2.0f * p.RoofHalfWidth());
        section = {{rear, top + rise * 0.5f},
                   {front, top},
                   {front, top - 0.035f},
                   {rear, top + rise * 0.5f - 0.03f}};
    }
    b.SetTransform(SideViewToCar());
    // The minimum is applied last, so it wins even when the body or the preset's Span is narrower.
    Extrude(b, section, std::max(span, 0.3f));
    b.SetTransform(engine::Matrix4x4(1.0f));
}

}  // namespace

std::shared_ptr<engine::Mesh> WingMeshBuilder::Build(const WingMesh& wing, const CarBodyProfile& body,
                                                     const engine::Color& color) {
    FacetMeshBuilder b(1);
    b.SetColor(color);
    const bool onDeck = body.HasDeck(wing.Chord);
    // Any other style name, even an unknown one, gets the blade without a warning.
    if (wing.Style == "Ducktail")
        Ducktail(b, wing, body, onDeck);
    else
        Blade(b, wing, body, onDeck);
    return b.Build("Wing " + wing.Style);
}
