// A player at the keyboard takes the first bend of every track in the Kite R: the arrow keys only,
// each down or up, tapped by a hand that sees the car 150 ms late and taps no shorter than 60 ms,
// going through the engine's input and the car's input component as in the game. It lifts and
// brakes for the bend (asking 4 m/s² of the tyres), taps into it and keeps off the throttle while
// the car slides: one that kept the power on through harbour_avenue's first corner, or took it
// faster, slid 4 to 6 m wide of its lane.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "car/handling/CarController.h"
#include "car/input/PlayerControl.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collision.h"
#include "road/Track.h"
#include "scenes/DirectStart.h"
#include "scenes/SceneRegistry.h"
#include "scenes/track/TrackBuilder.h"
#include "tools/drift/KeyboardRacer.h"

using namespace kestova::scenes;

namespace {

// Where the route's first bend tighter than `radius` begins and ends (metres along it), or -1.
struct Bend {
    float start = -1.0f, end = -1.0f;
};
Bend FirstBend(WaypointCircuit& route, float radius) {
    constexpr float kStep = 5.0f;
    Bend bend;
    for (float d = 0.0f; d + kStep < route.Length; d += kStep) {
        engine::Vector3 a = route.GetRoutePoint(d).direction, b = route.GetRoutePoint(d + kStep).direction;
        a.y = b.y = 0.0f;
        const float turn = std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f));
        const bool tight = turn / kStep > 1.0f / radius;
        if (tight && bend.start < 0.0f) bend.start = d;
        if (!tight && bend.start >= 0.0f) {
            bend.end = d;
            return bend;
        }
    }
    return bend;
}

}  // namespace

TEST(KeyboardFirstBend, APlayerAtTheKeysTakesTheFirstBendOfEveryTrackInTheKiteR) {
    for (const char* track : {"test_track", "crag_pass", "dune_highway", "harbour_avenue"}) {
        SCOPED_TRACE(track);
        engine::Engine run;
        engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
        RegisterAll(run);
        DirectStart::Current().autopilot = false;
        DirectStart::Current().carId = 3;  // Kite R
        KeyboardRacer* player = nullptr;
        CarController* car = nullptr;
        run.AddSystem<engine::InputSystem>().AddDevice([&] {
            if (player == nullptr || car == nullptr) return;
            player->Drive(*car, engine::Time::deltaTime());
            player->Press(engine::Input::state());
        });
        run.LoadScene(track);
        auto* control = run.FindObjectOfType<PlayerControl>();
        ASSERT_NE(control, nullptr);
        car = control->gameObject().GetComponent<CarController>();
        auto* road = run.FindObjectOfType<Orrindale::Kestova::Track>();
        ASSERT_NE(road, nullptr);
        const Bend bend = FirstBend(*road, 150.0f);
        ASSERT_GE(bend.end, 0.0f);
        KeyboardRacerSettings settings;
        settings.laneOffset = TrackBuilder::StartOf(*road).laneOffset;
        KeyboardRacer racer(*road, settings);
        player = &racer;
        int knocks = 0;  // rails, walls, kerbs, buildings
        car->CollisionAction.AddListener("knocks", [&](CarController&, const engine::Collision& hit) {
            if (hit.gameObject() != nullptr && hit.gameObject()->CompareTag(TrackBuilder::kObstacleTag))
                ++knocks;
        });
        float worst = 0.0f, fastest = 0.0f;
        for (int frame = 0; frame < 60 * 90 && racer.routeDistance() < bend.end + 30.0f; ++frame) {
            run.Step();
            if (racer.routeDistance() > bend.start - 20.0f) {
                worst = std::max(worst, std::fabs(racer.offLine()));
                fastest = std::max(fastest, car->SpeedInHour());
            }
        }
        std::printf(
            "%s: first bend %.0f-%.0f m, through at up to %.0f km/h, at most %.2f m off the lane's "
            "middle, %d taps\n",
            track, bend.start, bend.end, fastest, worst, racer.taps());
        EXPECT_GE(racer.routeDistance(), bend.end + 30.0f) << "through the bend";
        EXPECT_EQ(knocks, 0);
        // Its car's middle stays on its own side of the road (two lanes of 3.5 m).
        EXPECT_LT(worst, 3.0f);
        EXPECT_GT(fastest, 40.0f) << "at a racing speed";
    }
}
