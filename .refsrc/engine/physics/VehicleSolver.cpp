#include "engine/physics/VehicleSolver.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/physics/TyreModel.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

namespace {

// Below this speed slips are measured against it instead of the ground speed, so a standing car
// has small, finite slips instead of a division by zero.
constexpr float kLowSpeed = 1.0f;
// Step of the numerical slope of the tyre force, metres per second of slip velocity.
constexpr float kSlopeStep = 0.01f;
// Tyre load is capped at this many times the nominal load so that a hard landing does not turn
// into a burst of grip.
constexpr float kMaxLoadFactor = 3.0f;
// Static grip: below this sliding speed (m/s) the patch sticks, and it takes this much patch
// displacement (m) to build up full grip.
constexpr float kStickSpeed = 0.3f;
constexpr float kStickDistance = 0.01f;

float Sign(float v) {
    return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
}

// Effective mass of the body for an impulse along dir at rApply, seen as a velocity change at
// rMeasure.
float EffectiveMass(const WheelBodyState& b, const Vector3& rMeasure, const Vector3& rApply,
                    const Vector3& dir) {
    const Vector3 a = glm::cross(rMeasure, dir);
    const Vector3 c = glm::cross(rApply, dir);
    const float k = b.inverseMass + glm::dot(a, b.inverseInertiaWorld * c);
    return k > 1e-9f ? 1.0f / k : 1e9f;
}

// Tyre force (newtons, x forward, y right) for a wheel surface speed u over ground moving at
// (vx, vy) relative to the contact. Both slips are measured against the faster of the wheel
// surface and the ground: rolling, the sideways slip is the tangent of the slip angle; spinning,
// the patch runs through the contact at the wheel's own speed, so the sideways slip shrinks as the
// wheel spins up and the force turns along the tyre (a power slide drives the car along its path
// instead of only scrubbing it sideways). A braked or locked wheel keeps the slip angle's tangent.
void Slips(float u, float vx, float vy, float& slipX, float& slipY) {
    const float d = std::max(std::max(std::fabs(vx), std::fabs(u)), kLowSpeed);
    slipX = (u - vx) / d;
    slipY = vy / d;
}

Vector2 TyreForce(const WheelCollider& w, float u, float vx, float vy, float maxForce, float& slipX,
                  float& slipY) {
    Slips(u, vx, vy, slipX, slipY);
    return TyreModel::Combined(slipX, slipY, w.forwardFriction, w.sidewaysFriction) * maxForce;
}

Vector2 TyreForce(const WheelCollider& w, float u, float vx, float vy, float maxForce) {
    float sx, sy;
    return TyreForce(w, u, vx, vy, maxForce, sx, sy);
}

}  // namespace

// One wheel over the step: its contact, frame and loads.
struct VehicleSolver::WheelWork {
    WheelCollider* wheel = nullptr;
    bool grounded = false;
    WheelGroundHit ground;
    Vector3 up{0.0f};
    Vector3 forward{0.0f};  // wheel heading in the ground plane
    Vector3 right{0.0f};
    Vector3 rContact{0.0f};                                    // contact point relative to the centre of mass
    Vector3 rApply{0.0f};                                      // force point relative to the centre of mass
    float massForward = 1.0f, massSide = 1.0f, massUp = 1.0f;  // effective masses
    float compression = 0.0f;  // along the travel, may exceed the travel when bottomed out
    float nominalLoad = 1.0f;
    float load = 0.0f;    // suspension force of the current sub-step
    bool locked = false;  // the brake holds the wheel still
    float loadSum = 0.0f;
    float slipForward = 0.0f, slipSide = 0.0f;
    Vector3 groundImpulse{0.0f};
};

void VehicleSolver::ComputeSprungMasses(std::span<const Vector3> positions, float mass,
                                        std::span<float> out) {
    const size_t n = positions.size();
    if (n == 0) return;
    // Minimum-norm solution of: sum m = M, sum m x = 0, sum m z = 0.
    glm::mat3 aat(0.0f);
    for (const Vector3& p : positions) {
        const Vector3 a(1.0f, p.x, p.z);
        aat += glm::outerProduct(a, a);
    }
    const float reg = 1e-6f * (1.0f + aat[0][0] + aat[1][1] + aat[2][2]);
    for (int i = 0; i < 3; ++i) aat[i][i] += reg;
    const Vector3 lambda = glm::inverse(aat) * Vector3(mass, 0.0f, 0.0f);
    float sum = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const Vector3 a(1.0f, positions[i].x, positions[i].z);
        out[i] = std::max(glm::dot(a, lambda), 0.0f);
        sum += out[i];
    }
    for (size_t i = 0; i < n; ++i) out[i] = sum > 1e-9f ? out[i] * mass / sum : mass / float(n);
}

// The body's velocity as the sub-steps change it, and the impulse they add up to.
struct VehicleSolver::BodyMotion {
    const WheelBodyState& body;
    float g;  // gravity's strength
    float h;  // sub-step
    Vector3 v{0.0f};
    Vector3 omega{0.0f};
    Vector3 linearImpulse{0.0f}, angularImpulse{0.0f};

    void Apply(const Vector3& r, const Vector3& j) {
        v += j * body.inverseMass;
        omega += body.inverseInertiaWorld * glm::cross(r, j);
        linearImpulse += j;
        angularImpulse += glm::cross(r, j);
    }
    Vector3 RelativeVelocity(const WheelWork& k) const {
        return v + glm::cross(omega, k.rContact) - k.ground.velocity;
    }
};

void VehicleSolver::Step(WheelBodyState& body, std::span<WheelCollider* const> wheels, float dt,
                         WheelGround& ground) {
    if (wheels.empty() || dt <= 0.0f) return;
    std::vector<WheelWork> work(wheels.size());
    const int steps = FindContacts(body, wheels, ground, work);
    BodyMotion m{body, glm::length(body.gravity), dt / float(steps)};
    m.v = body.linearVelocity;
    m.omega = body.angularVelocity;
    const Vector3 dvExternal = body.force * body.inverseMass * m.h;
    const Vector3 dwExternal = body.inverseInertiaWorld * body.torque * m.h;
    for (int step = 0; step < steps; ++step) {
        Suspension(m, work);
        m.v += dvExternal;
        m.omega += dwExternal;
        Tyres(m, work, step);
        MoveStuckPatches(m, work);
    }
    body.linearImpulse += m.linearImpulse;
    body.angularImpulse += m.angularImpulse;
    WriteBack(work, steps, dt, ground);
}

// Casts every wheel once for the step, sets up its frame on the ground and its effective masses,
// and picks the number of sub-steps for the body's speed.
int VehicleSolver::FindContacts(const WheelBodyState& body, std::span<WheelCollider* const> wheels,
                                WheelGround& ground, std::span<WheelWork> work) {
    const float g = glm::length(body.gravity);
    const glm::mat3 basis = glm::mat3_cast(body.rotation);
    const Vector3 bodyUp = basis[1];
    const Vector3 comLocal = glm::inverse(body.rotation) * (body.centerOfMass - body.position);

    std::vector<Vector3> local(wheels.size());
    std::vector<float> sprung(wheels.size());
    for (size_t i = 0; i < wheels.size(); ++i) local[i] = wheels[i]->bodyPoint_ - comLocal;
    ComputeSprungMasses(local, body.mass, sprung);

    float threshold = 0.0f;
    int below = 1, above = 1;
    for (size_t i = 0; i < wheels.size(); ++i) {
        WheelCollider& w = *wheels[i];
        WheelWork& k = work[i];
        k.wheel = &w;
        w.sprungMass_ = sprung[i];
        k.nominalLoad = std::max(sprung[i] * g, 1.0f);
        threshold = std::max(threshold, w.substepThreshold_);
        below = std::max(below, w.substepsBelow_);
        above = std::max(above, w.substepsAbove_);

        k.up = bodyUp;
        const Vector3 origin = body.position + body.rotation * w.bodyPoint_;
        const float travel = std::max(w.suspensionDistance, 0.0f);
        const bool sphere = w.castMode == WheelCastMode::Sphere;
        const float length = sphere ? travel : travel + w.radius;
        WheelGroundHit hit;
        if (!ground.CastWheel(body.id, w, origin, -bodyUp, std::max(length, 1e-4f), sphere ? w.radius : 0.0f,
                              hit)) {
            k.grounded = false;
            continue;
        }
        const float extension = sphere ? hit.distance : hit.distance - w.radius;
        k.compression = travel - extension;  // above travel when the wheel would sink into the body
        const float steer = glm::radians(w.steerAngle);
        const Vector3 heading = body.rotation * Vector3(std::sin(steer), 0.0f, std::cos(steer));
        const Vector3 n = hit.normal;
        Vector3 f = heading - n * glm::dot(n, heading);
        const float fl = glm::length(f);
        if (fl < 1e-4f) {
            k.grounded = false;
            continue;
        }
        k.grounded = true;
        k.ground = hit;
        k.forward = f / fl;
        k.right = glm::cross(n, k.forward);
        k.rContact = hit.point - body.centerOfMass;
        k.rApply = k.rContact + bodyUp * w.forceAppPointDistance;
        k.massForward = EffectiveMass(body, k.rContact, k.rApply, k.forward);
        k.massSide = EffectiveMass(body, k.rContact, k.rApply, k.right);
        k.massUp = EffectiveMass(body, k.rContact, k.rContact, n);
    }

    const float speed = glm::length(body.linearVelocity);
    return std::clamp(speed < threshold ? below : above, 1, 64);
}

// Suspension of every wheel from the same state first, so that no wheel is favoured by its place
// in the list: preloaded spring, damper, and a stiff bump stop past full compression.
void VehicleSolver::Suspension(BodyMotion& m, std::span<WheelWork> work) {
    const float h = m.h;
    for (WheelWork& k : work) {
        if (!k.grounded) continue;
        const JointSpring& js = k.wheel->suspensionSpring;
        const float travel = std::max(k.wheel->suspensionDistance, 0.0f);
        const Vector3 vrel = m.RelativeVelocity(k);
        // The travel shortens as the wheel closes on the ground surface, not as the body moves
        // along its own up axis (a pitched body moving forwards would read as compressing).
        const float rate = -glm::dot(vrel, k.ground.normal) / std::max(glm::dot(k.up, k.ground.normal), 0.2f);
        const float damper = std::min(std::max(js.damper, 0.0f), k.massUp / h);
        float load = k.wheel->sprungMass_ * m.g +
                     std::max(js.spring, 0.0f) * (k.compression - js.targetPosition * travel) + damper * rate;
        if (k.compression > travel) {
            const float stop = std::max(10.0f * js.spring, 20.0f * k.nominalLoad);
            load += stop * (k.compression - travel) + (rate > 0.0f ? 2.0f * damper * rate : 0.0f);
        }
        k.load = std::max(load, 0.0f);
        k.compression += rate * h;
        k.loadSum += k.load;
    }
    for (WheelWork& k : work) {
        if (!k.grounded) continue;
        const Vector3 jn = k.ground.normal * (k.load * h);
        m.Apply(k.rContact, jn);
        k.groundImpulse -= jn;
    }
}

// Tyres one after another, each seeing what the previous ones did to the body; the order
// alternates so that neither side of the car is favoured.
void VehicleSolver::Tyres(BodyMotion& m, std::span<WheelWork> work, int step) {
    for (size_t n = 0; n < work.size(); ++n) Tyre(m, work[step % 2 == 0 ? n : work.size() - 1 - n]);
}

void VehicleSolver::Tyre(BodyMotion& m, WheelWork& k) {
    const float h = m.h;
    WheelCollider& w = *k.wheel;
    const float inertia = std::max(w.inertia(), 1e-4f);
    const float r = std::max(w.radius, 1e-3f);
    const float brake = std::max(w.brakeTorque, 0.0f);
    if (!k.grounded) {
        // In the air only the motor, the bearings and the brake act on the spin.
        float omegaW =
            w.angularVelocity_ + (w.motorTorque - w.wheelDampingRate * w.angularVelocity_) * h / inertia;
        const float brakeStep = brake * h / inertia;
        omegaW = std::fabs(omegaW) <= brakeStep ? 0.0f : omegaW - Sign(omegaW) * brakeStep;
        w.angularVelocity_ = omegaW;
        return;
    }
    const float load = k.load;

    const Vector3 vrel = m.RelativeVelocity(k);
    const float vx = glm::dot(vrel, k.forward);
    const float vy = glm::dot(vrel, k.right);
    const float tyreLoad = std::min(load, kMaxLoadFactor * k.nominalLoad);
    const float ratio = std::clamp(tyreLoad / k.nominalLoad, 0.1f, 4.0f);
    const float maxForce = tyreLoad * std::pow(ratio, -w.loadSensitivity);

    const float omegaW = w.angularVelocity_;
    const float u = omegaW * r;
    const float brakeTotal = brake + std::max(w.rollingResistance, 0.0f) * load * r;
    const float spinSign = std::fabs(u) > 1e-4f ? Sign(omegaW) : 0.0f;
    const float drive = w.motorTorque - w.wheelDampingRate * omegaW;

    // Longitudinal: wheel spin and tyre force solved together, linearised about now.
    Vector2 f0 = TyreForce(w, u, vx, vy, maxForce);
    const float kx = std::max(0.0f, (TyreForce(w, u + kSlopeStep, vx, vy, maxForce).x - f0.x) / kSlopeStep);
    const float a = h * (r * r / inertia + 1.0f / k.massForward);
    const float du = (drive - spinSign * brakeTotal) * r * h / inertia;
    float fx = (f0.x + kx * du) / (1.0f + kx * a);
    float uNew = u + du - fx * r * r * h / inertia;
    float uSide = u;
    bool locked = false;
    if (brakeTotal > 0.0f && (spinSign == 0.0f || uNew * spinSign < 0.0f)) {
        // The brake can stop the wheel within this sub-step: see whether it holds it.
        const Vector2 fl = TyreForce(w, 0.0f, vx, vy, maxForce);
        const float kl = std::max(0.0f, (TyreForce(w, kSlopeStep, vx, vy, maxForce).x - fl.x) / kSlopeStep);
        const float fxl = fl.x / (1.0f + kl * h / k.massForward);
        const float freeTorque = drive - fxl * r;
        const float hold = -inertia * omegaW / h - freeTorque;
        const float applied = std::clamp(hold, -brakeTotal, brakeTotal);
        const float omegaNew = omegaW + (freeTorque + applied) * h / inertia;
        fx = fxl;
        f0 = fl;
        uSide = 0.0f;
        locked = std::fabs(hold) <= brakeTotal;
        uNew = locked ? 0.0f : omegaNew * r;
    }

    // Lateral, linearised against the body's response at this wheel.
    const float ky =
        std::max(0.0f, -(TyreForce(w, uSide, vx, vy + kSlopeStep, maxForce).y - f0.y) / kSlopeStep);
    float fy = f0.y / (1.0f + ky * h / k.massSide);

    // Static grip. Slip-based friction needs some slip to push at all, so a braked car on
    // a slope would creep; near standstill the contact patch is held by a stiff spring to
    // where it stuck. Sideways always, lengthways only while the brake holds the wheel (a
    // free wheel rolls instead).
    const float groundSpeed = std::sqrt(vx * vx + vy * vy);
    const float stick = std::clamp(1.0f - groundSpeed / kStickSpeed, 0.0f, 1.0f);
    k.locked = locked;
    if (!locked) w.stickForward_ = 0.0f;
    const float stiffness = maxForce / kStickDistance;
    fx -= stick * stiffness * w.stickForward_;
    fy -= stick * stiffness * w.stickSide_;

    // Keep the pair inside the friction ellipse; a patch that breaks loose drags its
    // anchor along.
    const float fxMax = std::max(maxForce * w.forwardFriction.MaxValue(), 1e-6f);
    const float fyMax = std::max(maxForce * w.sidewaysFriction.MaxValue(), 1e-6f);
    const float e = (fx / fxMax) * (fx / fxMax) + (fy / fyMax) * (fy / fyMax);
    if (e > 1.0f) {
        const float s = 1.0f / std::sqrt(e);
        if (!locked) uNew += fx * (1.0f - s) * r * r * h / inertia;
        fx *= s;
        fy *= s;
        w.stickForward_ *= s;
        w.stickSide_ *= s;
    }
    w.angularVelocity_ = uNew / r;
    Slips(uNew, vx, vy, k.slipForward, k.slipSide);

    const Vector3 jt = (k.forward * fx + k.right * fy) * h;
    m.Apply(k.rApply, jt);
    k.groundImpulse -= jt;
}

// Move the stuck patches with the body as it is after every wheel had its say: taken from the
// velocities in between, left and right patches could wander apart in opposite directions, a
// fight the body never feels.
void VehicleSolver::MoveStuckPatches(const BodyMotion& m, std::span<WheelWork> work) {
    const float h = m.h;
    for (WheelWork& k : work) {
        if (!k.grounded) continue;
        WheelCollider& w = *k.wheel;
        const Vector3 vrel = m.RelativeVelocity(k);
        const float vx = glm::dot(vrel, k.forward);
        const float vy = glm::dot(vrel, k.right);
        if (vx * vx + vy * vy < kStickSpeed * kStickSpeed) {
            w.stickSide_ += vy * h;
            w.stickForward_ = k.locked ? w.stickForward_ + vx * h : 0.0f;
        } else {
            w.stickSide_ = 0.0f;
            w.stickForward_ = 0.0f;
        }
    }
}

// What the wheels show after the step: spin angle, contact, extension and slips; dynamic ground
// takes the reaction.
void VehicleSolver::WriteBack(std::span<const WheelWork> work, int steps, float dt, WheelGround& ground) {
    for (const WheelWork& k : work) {
        WheelCollider& w = *k.wheel;
        const float travel = std::max(w.suspensionDistance, 0.0f);
        w.spinAngle_ =
            std::remainder(w.spinAngle_ + w.angularVelocity_ * dt, 2.0f * std::numbers::pi_v<float>);
        w.grounded_ = k.grounded;
        if (!k.grounded) {
            w.stickForward_ = 0.0f;
            w.stickSide_ = 0.0f;
            // The wheel drops to full extension, as a real one would within a fraction of a step.
            w.extension_ = travel;
            w.hit_ = WheelHit{};
            continue;
        }
        w.extension_ = std::clamp(travel - k.compression, 0.0f, travel);
        WheelHit& hit = w.hit_;
        hit.point = k.ground.point;
        hit.normal = k.ground.normal;
        hit.forwardDir = k.forward;
        hit.sidewaysDir = k.right;
        hit.force = k.loadSum / float(steps);
        hit.forwardSlip = k.slipForward;
        hit.sidewaysSlip = k.slipSide;
        hit.bodyId = k.ground.body;
        hit.colliderId = k.ground.collider;
        hit.bodyOwner = k.ground.bodyOwner;
        hit.colliderOwner = k.ground.colliderOwner;
        hit.layer = k.ground.layer;
        if (k.ground.dynamic) ground.ApplyGroundImpulse(k.ground.body, k.ground.point, k.groundImpulse);
    }
}

}  // namespace engine
