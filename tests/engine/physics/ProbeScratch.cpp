/*
 * Runs a test car through five manoeuvres on flat ground and prints what it does; the tests assert
 * nothing, so the result is in the printed lines. Each run builds a fresh world, ground and car,
 * so no state carries over between cases. Controls set on the car persist while RunFor steps the
 * world, and the lambda reads the state before each step.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "tests/engine/physics/TestVehicle.h"
using namespace testing_physics;
using namespace engine;

TEST(Probe, Parked) {
    PhysicsWorld w; AddGround(w);
    TestVehicle car(w, Vector3(0, 0, 0));
    Vector3 p0 = car.position();
    // The 0.01 window is half of the 0.02 s step, so at most one step per period prints.
    RunFor(w, 10.0f, [&](float t) { if (std::fmod(t, 1.0f) < 0.01f) { auto p = car.position(); WheelHit h; car.wheel(FL).GetGroundHit(h); printf("t=%.1f pos=(%.5f %.5f %.5f) v=%.5f sleep=%d load=%.1f\n", t, p.x, p.y, p.z, car.speed(), w.IsSleeping(car.body), h.force);} });
    printf("moved %.6f\n", glm::length(car.position()-p0));
}
TEST(Probe, Accel) {
    PhysicsWorld w; AddGround(w);
    TestVehicle car(w, Vector3(0, 0, -400));
    car.Motor(600);
    RunFor(w, 10.0f, [&](float t) { if (std::fmod(t, 0.5f) < 0.01f) { WheelHit h, hf; car.wheel(RL).GetGroundHit(h); car.wheel(FL).GetGroundHit(hf); printf("t=%.1f v=%.2f kmh rpm=%.0f fs=%.3f ss=%.3f load=%.0f frontload=%.0f\n", t, car.speedKmh(), car.wheel(RL).rpm(), h.forwardSlip, h.sidewaysSlip, h.force, hf.force);} });
}
TEST(Probe, Brake) {
    PhysicsWorld w; AddGround(w);
    TestVehicle car(w, Vector3(0, 0, -400));
    car.Launch(100/3.6f);
    RunFor(w, 0.5f);
    // Measured after the half second in which the wheels spin up, so the run-up is left out of the
    // braking distance.
    Vector3 p0 = car.position();
    car.Brake(1000);
    float t=0; RunFor(w, 8.0f, [&](float tt) { t = tt; if (std::fmod(tt, 0.5f) < 0.01f) { WheelHit h; car.wheel(RL).GetGroundHit(h); WheelHit hf; car.wheel(FL).GetGroundHit(hf); printf("t=%.1f v=%.2f rpmR=%.0f fsR=%.3f fsF=%.3f slide=%.2f\n", tt, car.speedKmh(), car.wheel(RL).rpm(), h.forwardSlip, hf.forwardSlip, car.slideAngle());} });
    printf("dist %.2f yaw fwd=(%.3f %.3f)\n", glm::length(car.position()-p0), car.forward().x, car.forward().z);
}
TEST(Probe, Handbrake) {
    for (float hb : {700.f, 1500.f}) {
    PhysicsWorld w; AddGround(w);
    TestVehicle car(w, Vector3(0, 0, -400));
    car.Launch(70/3.6f);
    RunFor(w, 0.5f);
    car.Handbrake(hb); car.Steer(25);
    float maxAng = 0;
    // The peak is updated on every step, outside the print condition, so a maximum between two
    // printed lines still counts.
    RunFor(w, 3.0f, [&](float tt) { maxAng = std::max(maxAng, std::fabs(car.slideAngle())); if (std::fmod(tt, 0.25f) < 0.01f) { WheelHit h; car.wheel(RL).GetGroundHit(h); printf("hb=%.0f t=%.2f v=%.2f slide=%.1f yaw=%.2f fsR=%.2f ssR=%.2f max=%.2f\n", hb, tt, car.speedKmh(), car.slideAngle(), car.yawRate(), h.forwardSlip, h.sidewaysSlip, car.maxSlip());} });
    printf("max slide %.1f\n", maxAng);
    }
}
TEST(Probe, Drift) {
    for (float target : {-20.f, -35.f, -50.f}) {
    PhysicsWorld w; AddGround(w);
    TestVehicle car(w, Vector3(0, 0, -300));
    car.Launch(65/3.6f);
    RunFor(w, 0.5f);
    car.Steer(25); car.Handbrake(700);
    RunFor(w, 0.6f);
    car.Handbrake(0);
    float held = 0, minSpeed = 1e9, sum = 0; int n = 0;
    float lo = 1e9, hi = -1e9;
    RunFor(w, 8.0f, [&](float t) {
        float b = car.slideAngle();
        // Only the size of the target matters here. With target -35 and b = -20, need is 15, steer
        // is -18 + 12 = -6 and throttle clamps from 1.35 to 1; at b = -50, need is -15 and
        // throttle clamps to 0.
        float need = std::fabs(target) - std::fabs(b);  // >0: less slide than wanted
        float steer = std::clamp(0.9f * b + 0.8f * need - 0.0f * car.yawRate(), -35.f, 35.f);
        car.Steer(steer);
        float thr = std::clamp(0.6f + 0.05f * need, 0.f, 1.f);
        // engine with a power limit
        float omega = std::max(std::fabs(car.wheel(RL).rpm()) * 0.10472f, 10.f);
        // Torque is flat at 1400 up to about 43 rad/s, then falls as 60000 / omega, giving 600 at
        // 100 rad/s. The floor of 10 on omega prevents division by zero at standstill.
        float tq = std::min(1400.f, 60000.f / omega);
        car.Motor(thr * tq);
        // The first two seconds are left out so that the drift entry doesn't skew the figures.
        // Each step inside the window adds its own 0.02 s to held.
        if (t > 2.0f) { sum += b; n++; lo = std::min(lo, b); hi = std::max(hi, b); minSpeed = std::min(minSpeed, car.speedKmh()); if (std::fabs(b) > 20 && std::fabs(b) < 60 && car.speedKmh() > 40) held += 0.02f; }
        if (std::fmod(t, 0.5f) < 0.01f) printf("tg=%.0f t=%.1f v=%.1f slide=%.1f steer=%.1f thr=%.2f yaw=%.2f slipR=%.2f/%.2f\n", target, t, car.speedKmh(), b, steer, thr, car.yawRate(), 0.f, car.maxSlip());
    });
    printf("target %.0f: mean %.1f range [%.1f, %.1f] minSpeed %.1f held %.1f s\n", target, sum/n, lo, hi, minSpeed, held);
    }
}
