// The generated car meshes: body, rear lights, wheels and wings, for every shipped car and for
// shapes at the edges of what the data allows.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <glm/gtc/matrix_transform.hpp>

#include "car/definition/DataCarPreset.h"
#include "car/visual/CarBodyMeshBuilder.h"
#include "car/visual/CarBodyProfile.h"
#include "car/visual/FacetMeshBuilder.h"
#include "car/visual/WheelMeshBuilder.h"
#include "car/visual/WingMeshBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "tests/car/MeshChecks.h"

namespace {

using mesh_checks::IsSoundClosedMesh;
using mesh_checks::SubMeshBox;

// The pointers are not owned by the caller and must not be deleted. The root is set on each call,
// so a test here does not depend on the one another test used last.
std::vector<Orrindale::Kestova::Data::CarPreset*> ShippedCars() {
    engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
    return engine::Resources::LoadAll<Orrindale::Kestova::Data::CarPreset>("cars");
}

// The shipped cars' shapes plus odd ones the builder must survive.
std::vector<std::pair<std::string, CarBodyShape>> Shapes() {
    // Each shape is paired with a name that the tests put into their failure output. The bodies
    // are copied into the list, so it does not refer back to the loaded presets.
    std::vector<std::pair<std::string, CarBodyShape>> shapes;
    for (const auto* car : ShippedCars()) shapes.emplace_back(car->CarCaption(), car->CarTemplate().Body);
    shapes.emplace_back("default", CarBodyShape{});
    CarBodyShape s;
    s.CabinLength = 9.0f;  // longer than the car
    s.CabinOffset = 3.0f;
    shapes.emplace_back("cabin longer than the car", s);
    // Resetting to the defaults makes each odd shape differ only in the fields set right after it,
    // so a failure points at those values.
    s = {};
    s.Height = 0.5f;  // roof below the belt
    s.RoofWidthFactor = 1.4f;
    shapes.emplace_back("roof below the belt, roof wider than the body", s);
    s = {};
    s.WindscreenRake = 0.0f;
    s.RearScreenRake = 0.0f;
    s.RoofWidthFactor = 0.2f;
    shapes.emplace_back("upright glass, narrow roof", s);
    s = {};
    s.WindscreenRake = 0.9f;
    s.RearScreenRake = 0.9f;
    shapes.emplace_back("all glass, no roof", s);
    s = {};
    s.WheelRadius = 0.45f;  // arches reach the shoulder
    s.NoseHeight = 0.3f;
    shapes.emplace_back("huge wheels, low nose", s);
    return shapes;
}

// The checker itself: a box passes; a box with a face missing or a face turned inside out fails.
TEST(MeshChecks, RejectOpenAndInsideOutShells) {
    FacetMeshBuilder whole(1);
    whole.Box({0, 0, 0}, {1, 2, 3});
    // This sound box is the control: without it, a checker that refuses everything would pass the
    // other cases.
    EXPECT_TRUE(IsSoundClosedMesh(*whole.Build("box")));

    FacetMeshBuilder open(1);
    // A lone quad has four outer edges that belong to one triangle each, so it cannot be a closed
    // shell.
    open.Quad({0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0});
    EXPECT_FALSE(IsSoundClosedMesh(*open.Build("open")));

    auto flipped = whole.Build("flipped");
    std::vector<uint32_t> idx = flipped->indices();
    // Swapping two indices reverses the winding of the first triangle. The normals of its three
    // corners are negated as well, so the triangle is not refused merely because its normals
    // oppose its winding.
    std::swap(idx[1], idx[2]);
    std::vector<engine::Vector3> normals = flipped->normals();
    for (int k = 0; k < 3; ++k) normals[idx[static_cast<size_t>(k)]] *= -1.0f;
    flipped->SetNormals(normals);
    flipped->SetTriangles(idx);
    EXPECT_FALSE(IsSoundClosedMesh(*flipped));

    // Every face turned: closed and consistent, but facing inwards.
    FacetMeshBuilder inside(1);
    // Mirroring along one axis reverses winding by itself. The test counts on the builder to give
    // outward faces all the same; if it did not, turning every triangle below could make the box
    // face outwards again and the last check would fail.
    inside.SetTransform(glm::scale(engine::Matrix4x4(1.0f), engine::Vector3(1, 1, -1)));
    inside.Box({0, 0, 0}, {1, 1, 1});
    auto inverted = inside.Build("inverted");
    idx = inverted->indices();
    // With every triangle turned, neighbours still agree along their shared edges, so only a check
    // of the overall direction can refuse this mesh.
    for (size_t t = 0; t < idx.size(); t += 3) std::swap(idx[t + 1], idx[t + 2]);
    normals = inverted->normals();
    for (auto& n : normals) n = -n;
    inverted->SetNormals(normals);
    inverted->SetTriangles(idx);
    EXPECT_FALSE(IsSoundClosedMesh(*inverted));
}

TEST(CarBodyMesh, EveryShapeGivesAClosedOutwardFacingBody) {
    // The body and the rear lights are separate meshes, so each must be closed without help from
    // the other.
    for (const auto& [name, shape] : Shapes()) {
        SCOPED_TRACE(name);
        const auto body = CarBodyMeshBuilder::Body(shape);
        EXPECT_TRUE(IsSoundClosedMesh(*body));
        const auto lights = CarBodyMeshBuilder::RearLights(shape);
        EXPECT_TRUE(IsSoundClosedMesh(*lights));
    }
}

TEST(CarBodyMesh, HasOneNonEmptySubMeshPerSlot) {
    const auto body = CarBodyMeshBuilder::Body(CarBodyShape{});
    // The test stops here on a wrong count, so the loop does not ask for a submesh that is not
    // there.
    ASSERT_EQ(body->subMeshCount(), CarBodyMeshBuilder::SlotCount);
    for (int slot = 0; slot < CarBodyMeshBuilder::SlotCount; ++slot)
        EXPECT_GT(body->GetSubMesh(slot).indexCount, 0u) << "slot " << slot;
}

TEST(CarBodyMesh, BoundsMatchTheCarsDimensions) {
    for (const auto* car : ShippedCars()) {
        const CarBodyShape& s = car->CarTemplate().Body;
        SCOPED_TRACE(car->CarCaption());
        const auto body = CarBodyMeshBuilder::Body(s);
        const engine::Bounds b = body->bounds();
        // The length is centred on the origin with the nose towards +z, while heights are measured
        // upwards from the ground at y = 0. That is why z runs from minus to plus half the length
        // but y starts at the ground clearance.
        EXPECT_NEAR(b.Min().z, -s.Length * 0.5f, 1e-3f);
        EXPECT_NEAR(b.Max().z, s.Length * 0.5f, 1e-3f);
        EXPECT_NEAR(b.Max().y, s.Height, 1e-3f);
        EXPECT_NEAR(b.Min().y, s.GroundClearance, 1e-3f);
        // Only the mirrors reach past the body's width.
        EXPECT_GT(b.Max().x, s.Width * 0.5f);
        EXPECT_LT(b.Max().x, s.Width * 0.5f + 0.13f);
        // The mirrors widen the bounding box, so the body's own half width is taken from the
        // vertices below the belt line only.
        float below = 0.0f;
        for (const auto& p : body->vertices())
            if (p.y < s.BeltHeight) below = std::max(below, std::abs(p.x));
        EXPECT_NEAR(below, s.Width * 0.5f, 1e-3f);
        // Rear lights sit on the tail face, flush with the body's end.
        const engine::Bounds l = CarBodyMeshBuilder::RearLights(s)->bounds();
        // The lights may reach less than 5 cm forward from the tail and must end below the belt.
        EXPECT_NEAR(l.Min().z, -s.Length * 0.5f, 1e-3f);
        EXPECT_LT(l.Max().z, -s.Length * 0.5f + 0.05f);
        EXPECT_LT(l.Max().y, s.BeltHeight);
    }
}

TEST(CarBodyMesh, GlassIsInTheCabinAndTheRoofTapersByRoofWidthFactor) {
    // Two factors are tried so that a builder with a fixed roof width cannot pass.
    for (float factor : {0.72f, 0.9f}) {
        CarBodyShape s;
        s.RoofWidthFactor = factor;
        // The same profile builds the mesh and supplies the cabin's ends, so the glass is checked
        // against the numbers it was built from.
        const CarBodyProfile profile(s);
        const auto body = CarBodyMeshBuilder::Body(profile);
        glm::vec3 lo, hi;
        SubMeshBox(*body, CarBodyMeshBuilder::Glass, lo, hi);
        EXPECT_GE(lo.y, s.BeltHeight);
        EXPECT_LE(hi.y, s.Height);
        EXPECT_GE(lo.z, profile.CabinRearZ() - 1e-3f);
        EXPECT_LE(hi.z, profile.CabinFrontZ() + 1e-3f);
        // Vertices in the top 3 cm count as roof. For a body 2 m wide, the widest of them should
        // lie near 0.72 m from the middle with the first factor and near 0.9 m with the second, so
        // the 2 cm tolerance keeps the two apart.
        float roof = 0.0f;
        for (const auto& p : body->vertices())
            if (p.y > s.Height - 0.03f) roof = std::max(roof, std::abs(p.x));
        EXPECT_NEAR(roof, factor * s.Width * 0.5f, 0.02f) << "factor " << factor;
    }
}

TEST(CarBodyMesh, DecalAndDetailMasksOnlyOnThePaint) {
    const auto body = CarBodyMeshBuilder::Body(CarBodyShape{});
    std::set<std::tuple<float, float, float>> paintColours;
    const engine::SubMesh paint = body->GetSubMesh(CarBodyMeshBuilder::Paint);
    // A submesh is a range of the shared index list, so each colour is reached through the index
    // and not by the position in the range.
    for (uint32_t i = paint.indexStart; i < paint.indexStart + paint.indexCount; ++i) {
        const engine::Color c = body->colors()[body->indices()[i]];
        paintColours.insert({c.r, c.g, c.b});
    }
    const std::set<std::tuple<float, float, float>> masks = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Comparing whole sets works both ways: paint may carry no colour besides these three, and
    // each of the three must occur at least once. Alpha is not compared.
    EXPECT_EQ(paintColours, masks);
    const engine::SubMesh glass = body->GetSubMesh(CarBodyMeshBuilder::Glass);
    for (uint32_t i = glass.indexStart; i < glass.indexStart + glass.indexCount; ++i)
        EXPECT_EQ(body->colors()[body->indices()[i]], engine::Color::White());
}

TEST(CarBodyMesh, ShapesThatDifferGiveDifferentSilhouettes) {
    // The hatch's glasshouse runs to the tail; the saloon keeps a boot lid.
    CarBodyShape hatch;
    // A longer cabin moved towards the tail by the negative offset leaves no room for a deck
    // behind it.
    hatch.CabinLength = 2.6f;
    hatch.CabinOffset = -0.8f;
    CarBodyShape saloon;
    // The argument is the depth of deck asked for, the same question the wing test puts with a
    // wing's chord.
    EXPECT_FALSE(CarBodyProfile(hatch).HasDeck(0.2f));
    EXPECT_TRUE(CarBodyProfile(saloon).HasDeck(0.2f));
    // The tail lies towards -z, so the smallest z of the glass is its rearmost point, and a lower
    // result means glass further back.
    auto glassRear = [](const CarBodyShape& s) {
        glm::vec3 lo, hi;
        SubMeshBox(*CarBodyMeshBuilder::Body(s), CarBodyMeshBuilder::Glass, lo, hi);
        return lo.z;
    };
    EXPECT_LT(glassRear(hatch), glassRear(saloon) - 0.4f);
}

TEST(WheelMesh, EveryStyleIsClosedAndSizedByRadiusAndWidth) {
    std::vector<std::vector<engine::Vector3>> shapes;
    for (const std::string& style : WheelMeshBuilder::Styles()) {
        SCOPED_TRACE(style);
        // The axle runs along x, so the radius shows in y and z and the width in x. Two sizes are
        // used so that fixed dimensions cannot pass.
        for (auto [radius, width] : {std::pair{0.31f, 0.22f}, std::pair{0.36f, 0.28f}}) {
            const auto wheel = WheelMeshBuilder::Build(style, radius, width);
            EXPECT_TRUE(IsSoundClosedMesh(*wheel));
            ASSERT_EQ(wheel->subMeshCount(), WheelMeshBuilder::SlotCount);
            EXPECT_GT(wheel->GetSubMesh(WheelMeshBuilder::Tyre).indexCount, 0u);
            EXPECT_GT(wheel->GetSubMesh(WheelMeshBuilder::Rim).indexCount, 0u);
            const engine::Bounds b = wheel->bounds();
            EXPECT_NEAR(b.Max().y, radius, 1e-3f);
            EXPECT_NEAR(b.Min().z, -radius, 2e-3f);
            EXPECT_NEAR(b.Min().x, -width * 0.5f, 1e-3f);
            // The outer side may stand up to 5 mm proud of the nominal width; the inner side has
            // to match it.
            EXPECT_LE(b.Max().x, width * 0.5f + 0.005f);
            // The rim's face looks along +x: it reaches the outer side, not the inner.
            glm::vec3 lo, hi;
            SubMeshBox(*wheel, WheelMeshBuilder::Rim, lo, hi);
            EXPECT_GT(hi.x, width * 0.5f - 0.01f);
            EXPECT_GT(lo.x, -width * 0.5f + 0.02f);
        }
        // All styles are stored at one size, so a difference between them can only come from the
        // style. The vertices are copied into the list because the mesh itself is gone after this
        // statement.
        shapes.push_back(WheelMeshBuilder::Build(style, 0.31f, 0.22f)->vertices());
    }
    for (size_t i = 0; i < shapes.size(); ++i)
        for (size_t j = i + 1; j < shapes.size(); ++j)
            EXPECT_NE(shapes[i], shapes[j])
                << WheelMeshBuilder::Styles()[i] << " looks like " << WheelMeshBuilder::Styles()[j];
}

TEST(WheelMesh, UnknownStyleFallsBackToFiveSpokeWithAWarning) {
    engine::LogCapture log;
    const auto wheel = WheelMeshBuilder::Build("Wooden", 0.3f, 0.2f);
    // The triangle count stands in for a full comparison of the two meshes. This second build also
    // runs under the capture, so the single log entry expected below shows that a known style logs
    // nothing.
    EXPECT_EQ(wheel->triangleCount(), WheelMeshBuilder::Build("FiveSpoke", 0.3f, 0.2f)->triangleCount());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].type, engine::LogType::Warning);
    EXPECT_EQ(log.Entries()[0].message, "Wheel style 'Wooden' is unknown; using FiveSpoke.");
}

TEST(WingMesh, EveryShippedWingIsClosedAndSitsOnItsCar) {
    for (const auto* car : ShippedCars()) {
        // The wings are built against the same body profile they are then measured with, once per
        // car.
        const CarBodyProfile profile(car->CarTemplate().Body);
        for (const auto& wing : car->Wings()) {
            SCOPED_TRACE(car->CarCaption() + " / " + wing->name());
            const auto mesh = WingMeshBuilder::Build(wing->Mesh, profile, engine::Color::White());
            EXPECT_TRUE(IsSoundClosedMesh(*mesh));
            const engine::Bounds b = mesh->bounds();
            // Behind the cabin's middle, on top of the body, no wider than the car.
            EXPECT_LT(b.Max().z, 0.5f * (profile.CabinFrontZ() + profile.CabinRearZ()) + 0.3f);
            // A wing may overhang the tail, but by less than 0.3 m.
            EXPECT_GT(b.Min().z, profile.TailZ() - 0.3f);
            EXPECT_LE(b.Max().x, profile.HalfWidth() + 0.02f);
            EXPECT_GT(b.Max().y, profile.TopAt(b.center.z));
            // Attached: its lowest point is sunk just into the surface it stands on there.
            const engine::Vector3 low = *std::min_element(
                mesh->vertices().begin(), mesh->vertices().end(),
                [](const engine::Vector3& p, const engine::Vector3& q) { return p.y < q.y; });
            // A body with a deck deep enough for the wing's chord carries it there, so the surface
            // is the body's top at the lowest point's z. Otherwise the wing stands on the roof and
            // the full height applies.
            const float surface = profile.HasDeck(wing->Mesh.Chord) ? profile.TopAt(low.z) : profile.Height();
            // Both limits are strict: with the surface at 1.00 m the lowest point must lie between
            // 0.94 and 1.00 m. A wing that only touches the surface fails, as does one sunk 6 cm
            // or more.
            EXPECT_LT(low.y, surface);
            EXPECT_GT(low.y, surface - 0.06f);
        }
    }
}

TEST(WingMesh, DeckOrRoofDependsOnTheBody) {
    WingMesh blade;
    blade.Style = "Blade";
    blade.StandHeight = 0.2f;
    CarBodyShape saloon;
    CarBodyShape hatch;
    hatch.CabinLength = 2.6f;
    hatch.CabinOffset = -0.8f;
    const auto onDeck = WingMeshBuilder::Build(blade, CarBodyProfile(saloon), engine::Color::White());
    const auto onRoof = WingMeshBuilder::Build(blade, CarBodyProfile(hatch), engine::Color::White());
    // On the saloon's deck the whole wing stays below the roof line, while the same wing on the
    // hatch must rise above it.
    EXPECT_LT(onDeck->bounds().Max().y, saloon.Height);
    EXPECT_GT(onRoof->bounds().Max().y, hatch.Height);
    // A taller stand lifts the same wing.
    blade.StandHeight = 0.4f;
    // Only the stand height differs from the first deck wing, which was built before the change,
    // so the top should rise by 0.4 - 0.2 = 0.2 m.
    const auto tall = WingMeshBuilder::Build(blade, CarBodyProfile(saloon), engine::Color::White());
    EXPECT_NEAR(tall->bounds().Max().y - onDeck->bounds().Max().y, 0.2f, 1e-3f);
}

}  // namespace
