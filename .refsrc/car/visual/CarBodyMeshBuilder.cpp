/*
 * Turns a car body profile into faceted meshes, with x across the car, y up and z forwards. A
 * lofted tub forms the lower body, a lofted glasshouse stands on it, and boxes and lathed tubes
 * add the details. All parts of the body go into one FacetMeshBuilder, whose slot, colour and
 * transform stay set until changed, so each part sets what it needs before adding shapes. The rear
 * lamps become a separate mesh, placed by the same layout function as their bezels on the body.
 */
#include "car/visual/CarBodyMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "car/visual/CarBodyProfile.h"
#include "car/visual/FacetMeshBuilder.h"

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr Color kSillColor{0.10f, 0.10f, 0.11f, 1.0f};
constexpr Color kUnderColor{0.05f, 0.05f, 0.055f, 1.0f};
constexpr Color kGrilleColor{0.04f, 0.04f, 0.045f, 1.0f};
constexpr Color kPlateColor{0.92f, 0.92f, 0.86f, 1.0f};
constexpr Color kChromeColor{0.72f, 0.73f, 0.76f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// How far the centreline rises above the shoulders.
constexpr float kTubCrown = 0.015f;
// How far the lower edge is drawn in from the body side.
constexpr float kTuck = 0.04f;
constexpr float kFrame = 0.06f;  // windscreen and rear glass surround

// ---- Tub ---------------------------------------------------------------------------------
// The right half of a section, top centre first, down to the bottom centre (ring points 0..10);
// the left half mirrors points 9..1.
constexpr int kTubHalf = 11;
// 20 points: the two centre points, 0 and 10, lie on the mirror plane and are not doubled.
constexpr int kTubRing = 2 * kTubHalf - 2;

// Every station yields the same number of points in the same order, which lets Loft join
// neighbouring sections point by point. Details that do not fit a section shrink to zero size
// instead of being left out.
std::vector<Vector3> TubRing(const CarBodyProfile& p, float z) {
    const float top = p.TopAt(z);
    const float bottom = p.BottomAt(z);
    const float xs = p.HalfWidthAt(z);
    const float xShoulder = xs - p.ShoulderInset();
    const float xStripe = std::min(p.StripeHalfWidth(), xShoulder * 0.5f);
    const bool front = z > 0.0f;
    // Stays at least 2 cm inside the tucked edge, so the underside points keep their order from
    // the outside in.
    const float xInner = std::min(p.WellInnerX(front), xs - kTuck - 0.02f);
    // Where this equals the bottom, points 8 and 9 coincide and the well's inner wall has no
    // height.
    const float low = std::max(p.WellAt(z), bottom);

    float y[kTubHalf];
    // Heights are settled from the sill upwards, each at least as high as the one below, so a
    // wheel arch pushes the side lines together without crossing them. With top 0.9, bottom 0.2
    // and a well at 0.75, the sill moves from 0.33 to 0.75, the stripe's lower edge from 0.73 to
    // 0.75, and its upper edge stays at 0.78.
    y[6] = std::max(bottom + 0.13f, low);  // sill
    y[5] = std::max(top - 0.17f, y[6]);    // side stripe
    y[4] = std::max(top - 0.12f, y[5]);
    y[3] = std::max(top - 0.05f, y[4]);  // shoulder crease
    const Vector2 right[kTubHalf] = {
        {0.0f, top + kTubCrown},
        {xStripe, top + kTubCrown * (1.0f - xStripe / xShoulder)},
        {xShoulder, top},
        {xs, y[3]},
        {xs, y[4]},
        {xs, y[5]},
        {xs, y[6]},
        {xs - kTuck, low},
        {xInner, low},
        {xInner, bottom},
        {0.0f, bottom},
    };
    std::vector<Vector3> ring;
    ring.reserve(kTubRing);
    for (int i = 0; i < kTubHalf; ++i) ring.emplace_back(right[i].x, right[i].y, z);
    for (int i = kTubHalf - 2; i >= 1; --i) ring.emplace_back(-right[i].x, right[i].y, z);
    return ring;
}

// Band k of the right half (between ring points k and k+1); the left half mirrors it.
int TubBandHalf(int k) {
    // Band 19 mirrors band 0 and band 10 mirrors band 9.
    return k < kTubHalf - 1 ? k : kTubRing - 1 - k;
}

void AddTub(FacetMeshBuilder& b, const CarBodyProfile& p) {
    std::vector<std::vector<Vector3>> sections;
    for (float z : p.Stations()) sections.push_back(TubRing(p, z));
    auto slot = [](int, int k) {
        // Bands 0 to 5 run from the top centre down to the sill line; 6 to 9 are the tuck, the
        // well and the floor.
        return TubBandHalf(k) <= 5 ? CarBodyMeshBuilder::Paint : CarBodyMeshBuilder::Trim;
    };
    auto color = [](int, int k) {
        // Band 0 is the stripe along the top and band 4 the one along the side, between ring
        // points 4 and 5.
        switch (TubBandHalf(k)) {
            case 0:
            case 4:
                return CarBodyMeshBuilder::kDecalMask;
            case 6:
                return kSillColor;
            case 7:
            case 8:
            case 9:
                return kUnderColor;
            default:
                return CarBodyMeshBuilder::kBodyMask;
        }
    };
    b.Loft(sections, slot, color);

    b.SetSlot(CarBodyMeshBuilder::Paint);
    b.SetColor(CarBodyMeshBuilder::kBodyMask);
    // The loft leaves both ends open. Sections follow the stations from tail to nose, so the first
    // ring closes the rear and the last the front.
    for (bool frontFace : {false, true}) {
        const auto& ring = frontFace ? sections.back() : sections.front();
        const float z = ring.front().z;
        const Vector3 centre(0.0f, 0.5f * (p.TopAt(z) + p.BottomAt(z)), z);
        b.Cap(ring, centre, frontFace);
    }
}

// ---- Glasshouse --------------------------------------------------------------------------
// A lofted trapezoid from the windscreen (u = 0) to the rear glass (u = 1). Every section lies in
// one plane: its bottom edge on the belt, its top edge at the roof, heights in between running
// straight from one to the other.
struct GlassSection {
    float u;
    float zBottom, zTop;
};

struct Glasshouse {
    // Held by reference: the profile must outlive this object.
    const CarBodyProfile& p;
    float gb, yLow, yHigh, ySide, h, gx, rx, xs;

    // Capping the stripe at 40% of the roof half-width keeps its edge inside the painted frame on
    // any roof with a half-width over 0.1.
    explicit Glasshouse(const CarBodyProfile& profile)
        : p(profile),
          gb(profile.GlassBaseY()),
          yLow(profile.GlassLowY()),
          yHigh(profile.GlassHighY()),
          ySide(profile.RoofSideY()),
          h(profile.Height()),
          gx(profile.GlassBaseHalfWidth()),
          rx(profile.RoofHalfWidth()),
          xs(std::min(profile.StripeHalfWidth(), profile.RoofHalfWidth() * 0.4f)) {}

    // Belt and roof are interpolated separately, since their front and rear ends differ. With a
    // belt from 0.9 to -1.1 and a roof from 0.3 to -0.7, u = 0.5 gives -0.1 below and -0.2 above.
    GlassSection At(float u) const {
        return {u, p.CabinFrontZ() + (p.CabinRearZ() - p.CabinFrontZ()) * u,
                p.RoofFrontZ() + (p.RoofRearZ() - p.RoofFrontZ()) * u};
    }
    // Side point at height y: on the straight edge from the base corner to the roof corner.
    float SideX(float y) const { return gx + (rx - gx) * (y - gb) / (ySide - gb); }
    // Gives zBottom at the belt and zTop at ySide, and carries on along the same line above that,
    // so the crowned roof stays in the section's plane. The belt and the roof side must differ in
    // height, or this divides by zero.
    float Z(const GlassSection& s, float y) const {
        return s.zBottom + (s.zTop - s.zBottom) * (y - gb) / (ySide - gb);
    }
    // AddScreen takes its top corners from here while Ring uses ySide, so the two meet only if the
    // profile's roof side lies exactly one crown below its height.
    float RoofY(float x) const { return h - p.RoofCrown() * std::abs(x) / rx; }
    Vector3 Point(const GlassSection& s, float x, float y) const { return {x, y, Z(s, y)}; }

    // The right half, top centre to bottom centre: T0 T1 T2 T3 S1 S2 B3 B2 B1 B0.
    std::vector<Vector3> Ring(const GlassSection& s) const {
        const Vector2 right[10] = {
            {0.0f, h},   {xs, RoofY(xs)},       {rx - kFrame, RoofY(rx - kFrame)},
            {rx, ySide}, {SideX(yHigh), yHigh}, {SideX(yLow), yLow},
            {gx, gb},    {gx - kFrame, gb},     {xs, gb},
            {0.0f, gb},
        };
        std::vector<Vector3> ring;
        for (const Vector2& q : right) ring.push_back(Point(s, q.x, q.y));
        // The two centre points are not repeated, which makes 18 points and so 18 bands around a
        // section.
        for (int i = 8; i >= 1; --i) ring.push_back(Point(s, -right[i].x, right[i].y));
        return ring;
    }

    // The windscreen or the rear glass: a grid whose border is the section's ring, glass inside
    // a painted surround.
    void AddScreen(FacetMeshBuilder& b, const GlassSection& s, bool facingFront) const {
        const float rows[4] = {gb, yLow, yHigh, ySide};
        auto point = [&](int r, int c) {
            const float outer = r == 3 ? rx : SideX(rows[r]);
            // Distances from the centre for columns 0 to 3; columns 4 to 6 read them backwards
            // with positive x, so the seven columns run from left to right. The outer ones match
            // the ring's corners and side points, which leaves no gap to the loft.
            const float xsAbs[4] = {outer, outer - kFrame, xs, 0.0f};
            const float x = c < 3 ? -xsAbs[c] : xsAbs[6 - c];
            const float y = r == 3 ? RoofY(x) : rows[r];
            return Point(s, x, y);
        };
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 6; ++c) {
                // The middle row without its outermost columns; the cells around it form the
                // painted surround.
                const bool glass = r == 1 && c >= 1 && c <= 4;
                b.SetSlot(glass ? CarBodyMeshBuilder::Glass : CarBodyMeshBuilder::Paint);
                b.SetColor(glass ? kWhite : CarBodyMeshBuilder::kBodyMask);
                // Going across and then up makes a quad face +z; the rear glass takes the opposite
                // order to face -z.
                if (facingFront)
                    b.Quad(point(r, c), point(r, c + 1), point(r + 1, c + 1), point(r + 1, c));
                else
                    b.Quad(point(r, c), point(r + 1, c), point(r + 1, c + 1), point(r, c + 1));
            }
    }
};

// Side window openings along the glasshouse, in u, with a pillar between neighbours.
std::vector<Vector2> WindowSpans(const CarBodyProfile& p) {
    const float span = p.CabinFrontZ() - p.CabinRearZ();
    const int count = std::clamp(p.Shape().SideWindows, 1, 3);
    const float a = 0.05f;
    // With a deck the last window ends sooner, leaving a broader rear pillar.
    const float c = p.HasDeck(0.0f) ? 0.87f : (count == 3 ? 0.95f : 0.92f);
    // Taken off on each side of a split, so the gap between windows is twice this. The cap applies
    // to cabins shorter than 1.0.
    const float pillar = std::min(0.05f / span, 0.05f);
    // Row count - 1 holds the split points; the zeros are padding that the loop does not read.
    static const float kSplits[3][2] = {{0.0f, 0.0f}, {0.52f, 0.0f}, {0.42f, 0.78f}};
    std::vector<Vector2> spans;
    float start = a;
    for (int i = 0; i < count - 1; ++i) {
        const float split = kSplits[count - 1][i];
        spans.push_back({start, split - pillar});
        start = split + pillar;
    }
    spans.push_back({start, c});
    return spans;
}

void AddGlasshouse(FacetMeshBuilder& b, const CarBodyProfile& p) {
    const Glasshouse g(p);
    const std::vector<Vector2> windows = WindowSpans(p);
    // A section at both ends of every window makes the glass start and stop exactly on a ring,
    // because a material can change only from one band to the next.
    std::vector<float> us = {0.0f, 1.0f};
    for (const Vector2& w : windows) {
        us.push_back(w.x);
        us.push_back(w.y);
    }
    // Sections by rising z: the rear glass (u = 1) first.
    std::sort(us.begin(), us.end(), std::greater<float>());
    std::vector<std::vector<Vector3>> sections;
    sections.reserve(us.size());
    for (float u : us) sections.push_back(g.Ring(g.At(u)));

    auto isWindow = [&](int section) {
        // Testing the middle of the band avoids comparing floats that are equal at a window's
        // edge. Between 0.495 and 0.545 the middle is 0.52, which lies in no window and so is a
        // pillar.
        const float mid = 0.5f * (us[static_cast<size_t>(section)] + us[static_cast<size_t>(section) + 1]);
        for (const Vector2& w : windows)
            if (mid > w.x && mid < w.y) return true;
        return false;
    };
    // 18 bands: 0 to 8 on the right, and 17 - k folds the left side onto them.
    auto half = [](int k) { return k < 9 ? k : 17 - k; };
    auto slot = [&](int s, int k) {
        const int h = half(k);
        // Band 4 is the side strip between the upper and lower window lines; outside a window span
        // it stays painted as a pillar.
        if (h == 4 && isWindow(s)) return CarBodyMeshBuilder::Glass;
        return h >= 6 ? CarBodyMeshBuilder::Trim : CarBodyMeshBuilder::Paint;
    };
    auto color = [&](int s, int k) {
        const int h = half(k);
        if (h == 4 && isWindow(s)) return kWhite;
        if (h >= 6) return kUnderColor;
        return h == 0 ? CarBodyMeshBuilder::kDecalMask : CarBodyMeshBuilder::kBodyMask;
    };
    b.Loft(sections, slot, color);
    // The screens close the two open ends of the loft.
    g.AddScreen(b, g.At(0.0f), true);
    g.AddScreen(b, g.At(1.0f), false);
}

// ---- Details -----------------------------------------------------------------------------

// A box on an end face: `x` and `y` its centre, standing `proud` out of the face and sunk 1 cm in.
void FaceBox(FacetMeshBuilder& b, bool front, float faceZ, float x, float y, float w, float h,
             float proud = CarBodyProfile::kProud) {
    // On a front face at 2.0 with proud 0.02, the depth is 0.03 and the box spans 1.99 to 2.02;
    // the sunk part leaves no gap behind it.
    const float depth = proud + 0.01f;
    const float outer = front ? faceZ + proud : faceZ - proud;
    const float z = front ? outer - depth * 0.5f : outer + depth * 0.5f;
    b.Box({x, y, z}, {w, h, depth});
}

struct FaceFrame {
    float z, top, bottom, halfWidth;
};

FaceFrame Face(const CarBodyProfile& p, bool front) {
    // Stations rise in z, so the last one is the nose and the first the tail.
    const float z = front ? p.Stations().back() : p.Stations().front();
    return {z, p.TopAt(z), p.BottomAt(z), p.HalfWidthAt(z)};
}

void AddNoseDetails(FacetMeshBuilder& b, const CarBodyProfile& p) {
    const FaceFrame f = Face(p, true);
    const float width = p.Shape().Width;
    const float lampW = 0.17f * width;
    const float lampH = 0.085f;
    const float lampY = f.top - 0.05f - lampH * 0.5f;
    const float lampX = f.halfWidth - 0.05f - lampW * 0.5f;
    b.SetSlot(CarBodyMeshBuilder::Lights);
    b.SetColor(kWhite);
    for (float side : {-1.0f, 1.0f}) FaceBox(b, true, f.z, side * lampX, lampY, lampW, lampH);
    // Each bezel is 2.5 cm larger than its lamp and stands out half as far, so it shows as a
    // narrow rim with the lamp in front.
    b.SetSlot(CarBodyMeshBuilder::Trim);
    b.SetColor(kGrilleColor);
    for (float side : {-1.0f, 1.0f})
        FaceBox(b, true, f.z, side * lampX, lampY, lampW + 0.025f, lampH + 0.025f,
                CarBodyProfile::kProud * 0.5f);

    b.SetSlot(CarBodyMeshBuilder::Trim);
    b.SetColor(kGrilleColor);
    // The space between the lamps' inner edges, less 3 cm on each side. With lampX 0.7 and lampW
    // 0.3 it is 2 * 0.55 - 0.06 = 1.04.
    const float grilleW = 2.0f * (lampX - lampW * 0.5f) - 0.06f;
    FaceBox(b, true, f.z, 0.0f, lampY - 0.01f, grilleW, lampH + 0.02f);
    // Limits the intake on a shallow nose: a face 0.2 high gets 0.06 instead of 0.08.
    const float intakeH = std::min(0.08f, 0.3f * (f.top - f.bottom));
    FaceBox(b, true, f.z, 0.0f, f.bottom + 0.03f + intakeH * 0.5f, 0.55f * width, intakeH);
}

struct RearLamps {
    float x, y, w, h;
};

// Shared by the bezels in AddTailDetails and the lamps in RearLights; a change here moves both
// together.
RearLamps RearLampLayout(const CarBodyProfile& p) {
    const FaceFrame f = Face(p, false);
    const float w = 0.17f * p.Shape().Width;
    const float h = 0.09f;
    return {f.halfWidth - 0.05f - w * 0.5f, f.top - 0.06f - h * 0.5f, w, h};
}

void AddTailDetails(FacetMeshBuilder& b, const CarBodyProfile& p) {
    const FaceFrame f = Face(p, false);
    const float width = p.Shape().Width;
    b.SetSlot(CarBodyMeshBuilder::Trim);
    // Dark bezels around the rear lamps (the lamps are their own mesh), so they read on red paint.
    b.SetColor(kGrilleColor);
    const RearLamps lamps = RearLampLayout(p);
    for (float side : {-1.0f, 1.0f})
        FaceBox(b, false, f.z, side * lamps.x, lamps.y, lamps.w + 0.03f, lamps.h + 0.03f,
                CarBodyProfile::kProud * 0.5f);
    b.SetColor(kPlateColor);
    const float middle = 0.5f * (f.top + f.bottom);
    FaceBox(b, false, f.z, 0.0f, middle - 0.01f, 0.33f, 0.085f);
    b.SetColor(kGrilleColor);
    FaceBox(b, false, f.z, 0.0f, f.bottom + 0.045f, 0.7f * width, 0.07f);

    // Exhaust tips: chrome tubes ending flush with the bumper, dark inside.
    const float tipY = f.bottom + 0.02f;
    for (float side : {-1.0f, 1.0f}) {
        const Vector3 tip(side * 0.3f * width, tipY, p.TailZ());
        // Lathe about x, turned so the lathe's +x points forwards along the car.
        const engine::Matrix4x4 m =
            glm::rotate(glm::translate(engine::Matrix4x4(1.0f), tip), -1.57079632679f, Vector3(0, 1, 0));
        b.SetTransform(m);
        b.SetColor(kChromeColor);
        const Vector2 tube[] = {{0.0f, 0.036f}, {0.2f, 0.036f}, {0.2f, 0.027f}, {0.0f, 0.027f}};
        b.Lathe(tube, 10);
        b.SetColor(kUnderColor);
        // The plug's radius of 0.028 slightly exceeds the tube's inner 0.027, so no ring of light
        // shows around it, and it starts 0.012 inside the opening.
        const Vector2 plug[] = {{0.012f, 0.0f}, {0.012f, 0.028f}, {0.2f, 0.028f}, {0.2f, 0.0f}};
        b.Lathe(plug, 10);
        // Without this reset, the mirrors that Body adds next would be placed relative to the last
        // exhaust tip.
        b.SetTransform(engine::Matrix4x4(1.0f));
    }
}

void AddMirrors(FacetMeshBuilder& b, const CarBodyProfile& p) {
    const float z = p.CabinFrontZ() - 0.16f;
    const float y = p.BeltHeight() + 0.09f;
    const float xs = p.HalfWidthAt(z);
    const Glasshouse g(p);
    const float glassX = g.SideX(y);
    b.SetSlot(CarBodyMeshBuilder::Paint);
    b.SetColor(CarBodyMeshBuilder::kDetailsMask);
    for (float side : {-1.0f, 1.0f}) {
        // Spans from 2 cm inside the body side to 11 cm outside it, so it overlaps the end of the
        // arm.
        b.Box({side * (xs + 0.045f), y, z}, {0.13f, 0.075f, 0.07f});
        // The arm starts 3 cm inside the sloping glass so that it meets it without a gap. With
        // glassX 0.70 and xs 0.85 it runs from 0.67 to 0.85, centred on 0.76.
        const float inner = glassX - 0.03f;
        b.Box({side * 0.5f * (inner + xs), y - 0.01f, z + 0.01f}, {xs - inner, 0.03f, 0.04f});
    }
}

}  // namespace

std::shared_ptr<engine::Mesh> CarBodyMeshBuilder::Body(const CarBodyShape& shape) {
    return Body(CarBodyProfile(shape));
}

std::shared_ptr<engine::Mesh> CarBodyMeshBuilder::Body(const CarBodyProfile& profile) {
    FacetMeshBuilder b(SlotCount);
    AddTub(b, profile);
    AddGlasshouse(b, profile);
    AddNoseDetails(b, profile);
    AddTailDetails(b, profile);
    AddMirrors(b, profile);
    return b.Build("Car Body");
}

std::shared_ptr<engine::Mesh> CarBodyMeshBuilder::RearLights(const CarBodyShape& shape) {
    return RearLights(CarBodyProfile(shape));
}

// Uses the body's own coordinates, so the lamps fit their bezels when both meshes share one
// transform. The single slot needs no SetSlot call.
std::shared_ptr<engine::Mesh> CarBodyMeshBuilder::RearLights(const CarBodyProfile& profile) {
    FacetMeshBuilder b(1);
    const FaceFrame f = Face(profile, false);
    const RearLamps lamps = RearLampLayout(profile);
    for (float side : {-1.0f, 1.0f}) FaceBox(b, false, f.z, side * lamps.x, lamps.y, lamps.w, lamps.h);
    return b.Build("Car Rear Lights");
}
