// The autopilot among cars it has to pass: cars placed by hand on the two forward lanes of a
// straight synthetic road. It moves over when the other lane is clear, slows and stops behind
// when neither is, and follows a slower car at its pace; it never touches any of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "DrivingFixture.h"
#include "car/WaypointCircuit.h"
#include "car/autopilot/Autopilot.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

using namespace driving;

namespace {

constexpr float kCentreX = -505.0f;  // the road's centre line, running along +z
constexpr float kStartZ = -900.0f;
constexpr float kLaneOffset[3] = {0.0f, 1.5f, 4.5f};  // lane 1 beside the centre line, lane 2 outside

// Two lanes each way, straight along +z; right of travel is +x.
class StraightRoad : public WaypointCircuit {
public:
    RoutePoint GetRoutePoint(float distance) override {
        return {engine::Vector3(kCentreX, 0.0f, kStartZ + distance), engine::Vector3(0.0f, 0.0f, 1.0f)};
    }
    bool GetLanePoint(float laneDistance, std::uint8_t lane, bool opposite, RoutePoint& point) override {
        if (lane < 1 || lane > 2) return false;
        const float side = opposite ? -1.0f : 1.0f;
        point.position = engine::Vector3(kCentreX + side * kLaneOffset[lane], 0.0f,
                                         opposite ? kStartZ + Length - laneDistance : kStartZ + laneDistance);
        point.direction = engine::Vector3(0.0f, 0.0f, side);
        return true;
    }
};

// Moves a kinematic car along +z at a steady speed, until it stops dead (as traffic does at a knock).
class Cruise : public engine::Component {
public:
    float speed = 0.0f;       // m/s
    float stopAfter = -1.0f;  // seconds of running; negative: never
    void FixedUpdate() override {
        if (stopAfter >= 0.0f && (stopAfter -= engine::Time::fixedDeltaTime()) < 0.0f) speed = 0.0f;
        auto* body = gameObject().GetComponent<engine::Rigidbody>();
        body->MovePosition(body->position() +
                           engine::Vector3(0.0f, 0.0f, speed * engine::Time::fixedDeltaTime()));
    }
};

struct Other {
    int lane;
    float z;           // metres from the start
    float kmh = 0.0f;  // 0: parked
};

struct TrafficCase {
    const char* what;
    std::vector<Other> others;
    int endLane;             // the lane it drives in at the end
    bool stops;              // it ends standing behind a car
    float followKmh = 0.0f;  // it ends following at this speed
};

}  // namespace

struct AutopilotTrafficTest : DrivingFixture {
    StraightRoad* road = nullptr;

    AutopilotTrafficTest() {
        auto& object = engine::GameObject::Create("Road route");
        road = &object.AddComponent<StraightRoad>();
        road->Length = 1800.0f;
    }

    engine::GameObject& Place(const Other& o) {
        auto& car = engine::GameObject::Create("Traffic");
        car.SetTag("Car");
        car.transform().SetPosition({kCentreX + kLaneOffset[o.lane], 0.8f, kStartZ + o.z});
        car.AddComponent<engine::BoxCollider>().SetSize({1.9f, 1.5f, 4.6f});
        if (o.kmh > 0.0f) {
            auto& body = car.AddComponent<engine::Rigidbody>();
            body.SetIsKinematic(true);
            car.AddComponent<Cruise>().speed = o.kmh / 3.6f;
        }
        return car;
    }
};

TEST_F(AutopilotTrafficTest, PassesWhereTheOtherLaneIsClearElseStopsBehindThenGoesRoundParkedCars) {
    const TrafficCase cases[] = {
        {"a parked car in its lane", {{1, 220.0f}}, 2, false},
        {"both lanes blocked side by side", {{1, 220.0f}, {2, 220.0f}}, 1, true},
        {"its lane blocked, the other blocked just before", {{1, 200.0f}, {2, 192.0f}}, 1, true},
        // Room between them: over, then back again in time.
        {"a slalom", {{1, 200.0f}, {2, 300.0f}}, 1, false},
        {"two slow cars side by side", {{1, 150.0f, 40.0f}, {2, 150.0f, 40.0f}}, 1, false, 40.0f},
    };
    for (const TrafficCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<engine::GameObject*> placed;
        for (const Other& o : c.others) placed.push_back(&Place(o));
        CarController& car = Build(1, kCentreX + kLaneOffset[1], kStartZ + 5.0f);
        auto& pilot = car.gameObject().AddComponent<Autopilot>();
        pilot.Route = road;
        pilot.LaneOffset = kLaneOffset[1];
        int contacts = 0;
        car.CollisionAction.AddListener("count", [&](CarController&, const engine::Collision& hit) {
            if (hit.gameObject() != nullptr && hit.gameObject()->CompareTag("Car")) ++contacts;
        });
        float fastest = 0.0f;
        bool stood = false;  // at a standstill a few metres short of the first car
        Run(30.0f, [&](float) {
            fastest = std::max(fastest, Kmh(car));
            const float gap = (kStartZ + c.others.front().z) - Position(car).z;
            if (Kmh(car) < 2.0f && gap > 5.0f && gap < 16.0f) stood = true;
        });
        std::printf("%s: lane %d, %.1f km/h, z %.1f\n", c.what, pilot.lane(), Kmh(car),
                    Position(car).z - kStartZ);
        EXPECT_EQ(contacts, 0);
        EXPECT_GT(fastest, 70.0f) << "it got going";
        EXPECT_EQ(pilot.lane(), c.endLane);
        const engine::Vector3 at = Position(car);
        EXPECT_NEAR(at.x, kCentreX + kLaneOffset[c.endLane], 0.6f) << "in the lane's middle";
        if (c.stops) {
            // Parked cars do not move off: after standing behind them it goes round, back into
            // its lane past them.
            EXPECT_TRUE(stood) << "it stopped short of them first";
            for (const engine::GameObject* o : placed)
                EXPECT_GT(at.z, o->transform().position().z + 20.0f) << "round and past";
        } else if (c.followKmh > 0.0f) {
            EXPECT_NEAR(Kmh(car), c.followKmh, 6.0f);
            const float gap = placed.front()->transform().position().z - at.z;
            EXPECT_GT(gap, 5.0f);
            EXPECT_LT(gap, 30.0f);
        } else {
            for (const engine::GameObject* o : placed)
                EXPECT_GT(at.z, o->transform().position().z + 20.0f) << "past";
        }
        engine::GameObject::Destroy(car.gameObject());
        for (engine::GameObject* o : placed) engine::GameObject::Destroy(*o);
        engine.Step();
    }
}

// Following two cars side by side at their pace, it keeps far enough back to stop when they stop
// dead (any knock stops a traffic car for good): at the standing gap alone it ran into them.
TEST_F(AutopilotTrafficTest, FollowingCarsThatStopDeadItStopsShortOfThem) {
    for (int lane = 1; lane <= 2; ++lane)
        Place({lane, 60.0f, 60.0f}).GetComponent<Cruise>()->stopAfter = 20.0f;
    CarController& car = Build(1, kCentreX + kLaneOffset[1], kStartZ + 5.0f);
    auto& pilot = car.gameObject().AddComponent<Autopilot>();
    pilot.Route = road;
    pilot.LaneOffset = kLaneOffset[1];
    int contacts = 0;
    car.CollisionAction.AddListener("count", [&](CarController&, const engine::Collision& hit) {
        if (hit.gameObject() != nullptr && hit.gameObject()->CompareTag("Car")) ++contacts;
    });
    float followed = 0.0f;  // its speed just before they stop
    float gapAtStop = 0.0f;
    Run(24.0f, [&](float t) {
        if (t < 20.0f) followed = Kmh(car);
        if (t < 20.0f) gapAtStop = kStartZ + 60.0f + 60.0f / 3.6f * t - Position(car).z;
    });
    std::printf("gap %.1f m at %.1f km/h when they stop\n", gapAtStop, followed);
    EXPECT_NEAR(followed, 60.0f, 6.0f) << "it was following at their pace";
    EXPECT_EQ(contacts, 0);
    EXPECT_LT(Kmh(car), 2.0f);
}

// Wedged against something that is no car (a wall across the road), under throttle and going
// nowhere, it backs off with the wheels the other way and tries again, instead of pushing for ever.
TEST_F(AutopilotTrafficTest, WedgedAgainstAWallItBacksOffAndTriesAgain) {
    auto& wall = engine::GameObject::Create("Wall");
    wall.transform().SetPosition({kCentreX, 1.0f, kStartZ + 120.0f});
    wall.AddComponent<engine::BoxCollider>().SetSize({40.0f, 2.0f, 1.0f});
    CarController& car = Build(1, kCentreX + kLaneOffset[1], kStartZ + 5.0f);
    auto& pilot = car.gameObject().AddComponent<Autopilot>();
    pilot.Route = road;
    pilot.LaneOffset = kLaneOffset[1];
    float pushed = 0.0f, reversed = 0.0f, nearest = 1e9f;
    const float dt = 1.0f / 60.0f;  // Run's frames
    Run(20.0f, [&](float) {
        const float gap = kStartZ + 120.0f - Position(car).z;
        nearest = std::min(nearest, gap);
        if (car.CurrentAcceleration > 0.0f && Kmh(car) < 2.0f && gap < 5.0f) pushed += dt;
        if (car.CurrentGear == -1) reversed += dt;
    });
    EXPECT_LT(nearest, 4.0f) << "it reached the wall";
    EXPECT_GT(reversed, 1.0f) << "it backed off";
    EXPECT_LT(pushed, 8.0f) << "never pushed for the rest of the run";
}
