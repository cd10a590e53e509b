// One fixed physics step of a race-like world: 21 cars (1 player, 20 traffic), each a box body on
// four wheel colliders, driving along a 3 km triangle-mesh road with gentle rises and dips.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "fixtures/physics/TestVehicle.h"

namespace {

using engine::BodyId;
using engine::PhysicsWorld;
using engine::Vector3;
using testing_physics::TestVehicle;

constexpr float kRoadLength = 3000.0f;
constexpr float kRoadHalfWidth = 8.0f;
constexpr float kStep = 0.02f;

// Both the road mesh and the cars' placing use this height, so a car put down at any z starts
// level with the surface. The two waves together stay within 0.55 of zero.
float RoadHeight(float z) {
    return 0.4f * std::sin(z / 35.0f) + 0.15f * std::sin(z / 9.0f);
}

std::shared_ptr<engine::TriangleMesh> Road() {
    auto mesh = std::make_shared<engine::TriangleMesh>();
    // One row of 9 vertices every 2 m: 1501 rows, joined by 1500 x 8 quads into 24,000 triangles.
    const int across = 8, along = int(kRoadLength / 2.0f);
    for (int j = 0; j <= along; ++j) {
        const float z = j * 2.0f;
        for (int i = 0; i <= across; ++i)
            mesh->vertices.emplace_back(-kRoadHalfWidth + i * (2.0f * kRoadHalfWidth / across), RoadHeight(z),
                                        z);
    }
    for (int j = 0; j < along; ++j)
        for (int i = 0; i < across; ++i) {
            // a is this quad's corner in row j, b the one straight ahead in the next row. With 9
            // vertices a row, j = 1 and i = 2 give a = 11 and b = 20, so the triangles are 11, 20,
            // 12 and 12, 20, 21; both wind the same way, facing up.
            const uint32_t a = uint32_t(j * (across + 1) + i), b = a + uint32_t(across + 1);
            mesh->indices.insert(mesh->indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    return mesh;
}

struct Traffic {
    // Declared before the cars, which are built on it, so that it is destroyed after them.
    PhysicsWorld world;
    std::vector<std::unique_ptr<TestVehicle>> cars;
    std::vector<float> lanes;

    Traffic() {
        const BodyId road = world.CreateBody(engine::BodyType::Static);
        world.AddCollider(road, engine::ColliderShape::Mesh(Road()));
        // Barriers along both sides, as on a real track.
        for (float side : {-1.0f, 1.0f}) {
            const BodyId wall = world.CreateBody(
                engine::BodyType::Static, Vector3(side * (kRoadHalfWidth + 0.25f), 0.5f, kRoadLength * 0.5f));
            world.AddCollider(wall, engine::ColliderShape::Box(Vector3(0.5f, 2.0f, kRoadLength)));
        }
        for (int i = 0; i < 21; ++i) {
            // Three lanes at -5, 0 and 5, cars 18 m apart along the road and so 54 m within a
            // lane. Car 4 starts in lane 0 at z = 122 with a launch speed of 24.
            const float lane = -5.0f + float(i % 3) * 5.0f;
            const float z = 50.0f + float(i) * 18.0f;
            cars.push_back(std::make_unique<TestVehicle>(world, Vector3(lane, RoadHeight(z), z)));
            lanes.push_back(lane);
            cars.back()->Launch(20.0f + float(i % 5));
        }
        for (int i = 0; i < 100; ++i) Step();  // settle and get going
    }

    void Drive() {
        for (size_t i = 0; i < cars.size(); ++i) {
            TestVehicle& car = *cars[i];
            const Vector3 p = car.position();
            // A car in the last 100 m goes back to z = 60 in its own lane, slightly above the
            // surface, and gets no new steering or motor command in this step.
            if (p.z > kRoadLength - 100.0f) {
                world.SetPose(car.body, Vector3(lanes[i], RoadHeight(60.0f) + 0.05f, 60.0f),
                              engine::Quaternion(1, 0, 0, 0));
                continue;
            }
            // Keep the lane and about 90 km/h; the player's car weaves.
            const float wanted = lanes[i] + (i == 0 ? 3.0f * std::sin(p.z / 25.0f) : 0.0f);
            const Vector3 f = car.forward();
            const float heading = std::atan2(f.x, f.z) * 57.2958f;  // degrees right of the road
            // Steers against both the sideways offset and the heading, which damps the swing back
            // to the lane: 1 m too far right while pointing 5 degrees right gives -1.5 - 6 = -7.5
            // degrees.
            const float steer = -1.5f * (p.x - wanted) - 1.2f * heading;
            car.Steer(std::fmax(-25.0f, std::fmin(25.0f, steer)));
            car.Motor(car.speed() < 25.0f ? 500.0f : 0.0f);
        }
    }

    void Step() {
        // The commands come first so that this step already acts on them; their cost is part of
        // the measured time.
        Drive();
        world.Step(kStep);
    }
};

void BM_PhysicsStep21Cars(benchmark::State& state) {
    Traffic traffic;
    for (auto _ : state) traffic.Step();
    // Evidence that the cars were driving on their wheels, not lying on the road.
    float speed = 0.0f;
    int grounded = 0;
    // Read once after the loop, so the counters describe the last step, not an average over the
    // run.
    for (const auto& car : traffic.cars) {
        speed += car->speedKmh() / float(traffic.cars.size());
        for (const auto& w : car->wheels) grounded += w->isGrounded() ? 1 : 0;
    }
    state.counters["mean_kmh"] = speed;
    state.counters["wheels_grounded"] = grounded;
    state.SetLabel("one 0.02 s step, 21 cars with 4 wheels on a mesh road");
}
BENCHMARK(BM_PhysicsStep21Cars)->Unit(benchmark::kMicrosecond);

}  // namespace
