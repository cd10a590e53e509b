/*
 * Simulates particles on the CPU and turns them into camera-facing quads in a mesh the system
 * owns. Each Simulate step ages and moves the live particles, drops the dead ones, emits new ones
 * by time and by distance travelled, and refits the mesh bounds. PrepareDraw later fills that
 * mesh, with full quads for a real renderer or with bare triangle indices for a headless one.
 * Positions and velocities are in world space, so particles already emitted do not follow the
 * system when it moves. Size and colour over lifetime are worked out from a particle's age when
 * needed, not stored.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
}  // namespace

// One random number drives all the channels, so the result lies on the straight line between the
// two colours. A fixed colour takes no number from the stream, so turning a range into a single
// colour shifts the values that later picks get from the same seed.
Color ColorRange::Pick(RandomStream& random) const {
    if (min == max) return min;
    float t = random.Value();
    return min + (max - min) * t;
}

ParticleSystem::ParticleSystem() : mesh_(std::make_shared<Mesh>("Particles")) {}

// A copy (Instantiate) takes the settings, not the live particles, and draws its own mesh.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Renderer(o),
      duration(o.duration),
      looping(o.looping),
      playOnAwake(o.playOnAwake),
      useUnscaledTime(o.useUnscaledTime),
      startLifetime(o.startLifetime),
      startSpeed(o.startSpeed),
      startSize(o.startSize),
      startRotation(o.startRotation),
      startColor(o.startColor),
      gravityModifier(o.gravityModifier),
      drag(o.drag),
      maxParticles(o.maxParticles),
      randomSeed(o.randomSeed),
      rateOverTime(o.rateOverTime),
      rateOverDistance(o.rateOverDistance),
      shape(o.shape),
      shapeAngle(o.shapeAngle),
      shapeRadius(o.shapeRadius),
      sizeOverLifetime(o.sizeOverLifetime),
      colorOverLifetime(o.colorOverLifetime),
      sortByDistance(o.sortByDistance),
      mesh_(std::make_shared<Mesh>("Particles")) {}

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    // Emission over distance counts from here: a pooled system moved while it was off must not
    // make up for the jump.
    hasLastPosition_ = false;
}

void ParticleSystem::Play() {
    // Does nothing while emission runs, so repeated calls do not restart the timers. After Stop,
    // or once the duration has run out, it starts a new run even if old particles are still alive.
    if (playing_ && emitting_) return;
    playing_ = true;
    emitting_ = true;
    playTime_ = 0.0f;
    timeCarry_ = 0.0f;
    distanceCarry_ = 0.0f;
    hasLastPosition_ = false;
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) particles_.clear();
    // Without `clear` the live particles play out, and Simulate resets playing_ when the last one
    // is gone.
    if (particles_.empty()) playing_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
    // An emitting system stays playing and fills up again from the next step.
    if (!emitting_) playing_ = false;
    UpdateBounds();
}

// Works without Play, because Simulate moves and ages particles whatever the playing state. All of
// them start from the current position, not spread along the path as in EmitAlong.
void ParticleSystem::Emit(int count) {
    const size_t before = particles_.size();
    Vector3 at = transform().position();
    for (int i = 0; i < count; ++i) Spawn(nullptr, &at);
    GrowBounds(before);
}

void ParticleSystem::Emit(const EmitParams& params, int count) {
    const size_t before = particles_.size();
    Vector3 at = transform().position();
    for (int i = 0; i < count; ++i) Spawn(&params, &at);
    GrowBounds(before);
}

// Emitters call Emit one particle at a time (every smoking wheel, every frame), so the box only
// takes in the new particles here; Update and PrepareDraw fit it to all of them again.
void ParticleSystem::GrowBounds(size_t firstNew) {
    // With no earlier particles the stored box is only a leftover or a point, and growing it would
    // stretch the bounds to a place where nothing is.
    if (firstNew == 0) {
        UpdateBounds();
        return;
    }
    Bounds b = mesh_->bounds();
    for (size_t i = firstNew; i < particles_.size(); ++i) {
        const Particle& p = particles_[i];
        Vector3 pad((std::abs(CurrentSize(p)) * 0.5f + StreakLength(p)) * 1.4143f);
        b.Encapsulate(Bounds(p.position, pad * 2.0f));
    }
    mesh_->SetBounds(b);
}

void ParticleSystem::Update() {
    Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleSystem::Simulate(float dt) {
    if (dt > 0.0f) {
        Vector3 gravity(0.0f, -kGravity * gravityModifier * dt, 0.0f);
        // Clamped at zero so strong drag stops a particle instead of reversing it: drag 100 at dt
        // 0.02 would otherwise give a factor of -1.
        float keep = std::max(0.0f, 1.0f - drag * dt);
        for (Particle& p : particles_) {
            p.remainingLifetime -= dt;
            p.velocity = (p.velocity + gravity) * keep;
            p.position += p.velocity * dt;
        }
        // Removed before emission, so the dead free their places under maxParticles for this
        // step's new particles.
        std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });
    }

    Vector3 here = transform().position();
    if (isEmitting() && dt > 0.0f) {
        float emitTime = dt;
        playTime_ += dt;
        if (playTime_ >= duration) {
            // A duration of zero or less takes the other branch even when looping, which keeps
            // fmod from dividing by zero.
            if (looping && duration > 0.0f) {
                playTime_ = std::fmod(playTime_, duration);
            } else {
                // Only the part of the step before the end emits. With duration 5, playTime_ 4.99
                // and dt 0.02, the time reaches 5.01 and emitTime is 0.01.
                emitTime = std::max(0.0f, dt - (playTime_ - duration));
                playTime_ = duration;
                emitting_ = false;
            }
        }
        // The fraction is carried over, so low rates still emit at any frame rate. At 10 per
        // second and dt 0.016 each step adds 0.16; the seventh reaches 1.12, emits one particle
        // and keeps 0.12.
        timeCarry_ += std::max(0.0f, rateOverTime) * emitTime;
        int count = static_cast<int>(timeCarry_);
        timeCarry_ -= static_cast<float>(count);
        if (hasLastPosition_ && rateOverDistance > 0.0f) {
            distanceCarry_ += glm::length(here - lastPosition_) * rateOverDistance;
            int more = static_cast<int>(distanceCarry_);
            distanceCarry_ -= static_cast<float>(more);
            count += more;
        }
        EmitAlong(count, hasLastPosition_ ? lastPosition_ : here, here);
    }
    // Recorded even when nothing was emitted, so movement during a step with zero dt is not
    // counted as distance later.
    lastPosition_ = here;
    hasLastPosition_ = true;
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
    UpdateBounds();
}

// Particles of one frame are spread over the way the system moved in it, so a fast emitter
// leaves an even stream instead of clumps at each frame's position.
void ParticleSystem::EmitAlong(int count, const Vector3& from, const Vector3& to) {
    for (int i = 0; i < count; ++i) {
        // The share runs from 1/count to 1, leaving out `from`, where the previous step's last
        // particle may sit: four particles land at 1/4, 1/2, 3/4 and the end.
        Vector3 at =
            count == 1 ? to : glm::mix(from, to, static_cast<float>(i + 1) / static_cast<float>(count));
        Spawn(nullptr, &at);
    }
}

// Gives the start offset and unit direction in the system's local space; Spawn rotates both into
// the world.
void ParticleSystem::StartDirection(Vector3& offset, Vector3& direction) {
    switch (shape) {
        case ParticleShape::Point:
            offset = Vector3(0.0f);
            direction = kVectorForward;
            return;
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere: {
            Vector3 p = random_.InsideUnitSphere();
            // A point almost at the centre has no usable direction and normalize would divide by
            // about zero, so a point on the surface is taken instead.
            if (glm::dot(p, p) < 1e-8f) p = random_.OnUnitSphere();
            if (shape == ParticleShape::Hemisphere && p.z < 0.0f) p.z = -p.z;
            offset = p * shapeRadius;
            direction = glm::normalize(p);
            return;
        }
        case ParticleShape::Cone: {
            Vector2 c = random_.InsideUnitCircle();
            float r = glm::length(c);
            offset = Vector3(c.x * shapeRadius, c.y * shapeRadius, 0.0f);
            // The tilt grows with distance from the axis, so particles fan out evenly: at a
            // shapeAngle of 30, the centre goes straight along local +z, half way out leans 15
            // degrees and the rim the full 30.
            float tilt = shapeAngle * Mathf::Deg2Rad * r;
            Vector2 out = r > 1e-6f ? c / r : Vector2(0.0f);
            direction = Vector3(out.x * std::sin(tilt), out.y * std::sin(tilt), std::cos(tilt));
            return;
        }
    }
}

void ParticleSystem::Spawn(const EmitParams* params, const Vector3* at) {
    // At the limit new particles are dropped; live ones are not replaced.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    // Seeded at the first particle, so a seed set after AddComponent still counts.
    if (!seeded_) {
        // A randomSeed of 0 means a seed drawn from the shared random stream; any other value
        // makes the sequence repeatable. The order of the picks below is part of that sequence, so
        // reordering them changes the look of seeded effects.
        random_.InitState(static_cast<int>(randomSeed != 0 ? randomSeed : Random::Stream().NextUInt()));
        seeded_ = true;
    }
    Vector3 offset, direction;
    StartDirection(offset, direction);
    Quaternion rotation = transform().rotation();
    Particle p;
    float speed = startSpeed.Pick(random_);
    p.startLifetime = startLifetime.Pick(random_);
    p.startSize = startSize.Pick(random_);
    p.rotation = startRotation.Pick(random_);
    p.startColor = startColor.Pick(random_);
    p.position = (at ? *at : transform().position()) + rotation * offset;
    p.velocity = rotation * direction * speed;
    // Overrides come after the random picks, so they do not change how many numbers are drawn. A
    // given position is in world space and replaces the shape offset too; a given velocity
    // replaces both direction and speed.
    if (params) {
        if (params->position) p.position = *params->position;
        if (params->velocity) p.velocity = *params->velocity;
        if (params->startColor) p.startColor = *params->startColor;
        if (params->startSize) p.startSize = *params->startSize;
        if (params->startLifetime) p.startLifetime = *params->startLifetime;
        if (params->rotation) p.rotation = *params->rotation;
    }
    if (p.startLifetime <= 0.0f) return;  // would die before it is ever seen
    p.remainingLifetime = p.startLifetime;
    particles_.push_back(p);
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    float k = sizeOverLifetime ? sizeOverLifetime->Evaluate(p.NormalizedAge()) : 1.0f;
    return p.startSize * k;
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    return colorOverLifetime ? p.startColor * colorOverLifetime->Evaluate(p.NormalizedAge()) : p.startColor;
}

// Bounds come from the particles themselves, so culling and visibility work headless without
// any quads being built.
float ParticleSystem::StreakLength(const Particle& p) const {
    // Zero for ordinary square particles. A streak's length is its size plus lengthScale times
    // speed, the same length BuildQuads draws: size 0.5, lengthScale 0.1 and speed 20 give 2.5.
    return lengthScale > 0.0f ? std::abs(CurrentSize(p)) + lengthScale * glm::length(p.velocity) : 0.0f;
}

void ParticleSystem::UpdateBounds() {
    if (particles_.empty()) {
        // An empty system keeps a zero-sized box at its own position, not one around particles
        // long gone.
        mesh_->SetBounds(Bounds(transform().position(), Vector3(0.0f)));
        return;
    }
    Vector3 lo = particles_.front().position, hi = lo;
    float half = 0.0f;
    for (const Particle& p : particles_) {
        lo = glm::min(lo, p.position);
        hi = glm::max(hi, p.position);
        // The largest reach of any particle pads the whole box, so it may be somewhat too big but
        // does not cut a particle off.
        half = std::max(half, std::abs(CurrentSize(p)) * 0.5f + StreakLength(p));
    }
    // A rotated square reaches out to its half diagonal.
    Vector3 pad(half * 1.4143f);
    Bounds b;
    b.SetMinMax(lo - pad, hi + pad);
    mesh_->SetBounds(b);
}

// The bounds are refitted by each Simulate, but the triangles match the live particles only after
// PrepareDraw.
const Mesh* ParticleSystem::renderMesh() const {
    return mesh_.get();
}

void ParticleSystem::PrepareDraw(const CameraView* camera, bool buildGeometry) {
    UpdateBounds();
    if (buildGeometry) {
        CameraView fallback;
        BuildQuads(camera ? *camera : fallback);
        return;
    }
    // Headless the mesh carries only the triangles, so the null renderer culls and counts this
    // system as the GL one would, without the quads ever being built.
    mesh_->AssignTriangles(QuadIndices(particles_.size()));
}

// The index pattern depends only on the quad number, so the buffer just grows and smaller counts
// reuse its start. Quad 1 has vertices 4 to 7 and gets 4, 5, 6 and 4, 6, 7. The span points into
// indices_, so a later call that grows the buffer invalidates it.
std::span<const uint32_t> ParticleSystem::QuadIndices(size_t n) {
    if (indices_.size() < n * 6) {
        size_t from = indices_.size() / 6;
        indices_.resize(n * 6);
        for (size_t q = from; q < n; ++q) {
            uint32_t b = static_cast<uint32_t>(q * 4);
            uint32_t* t = &indices_[q * 6];
            t[0] = b;
            t[1] = b + 1;
            t[2] = b + 2;
            t[3] = b;
            t[4] = b + 2;
            t[5] = b + 3;
        }
    }
    return std::span<const uint32_t>(indices_).first(n * 6);
}

void ParticleSystem::BuildQuads(const CameraView& camera) {
    const size_t n = particles_.size();
    order_.resize(n);
    for (size_t i = 0; i < n; ++i) order_[i] = static_cast<uint32_t>(i);
    Vector3 forward = camera.forward();
    if (sortByDistance && n > 1) {
        // Farthest first, as alpha blending needs, measured as depth along the view direction.
        // Only the indices are sorted; particles_ keeps its order.
        std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
            return glm::dot(particles_[a].position - camera.position, forward) >
                   glm::dot(particles_[b].position - camera.position, forward);
        });
    }
    Vector3 right = camera.right(), up = camera.up(), facing = -forward;

    auto& v = mesh_->MutableVertices();
    auto& nrm = mesh_->MutableNormals();
    auto& uv = mesh_->MutableUVs();
    auto& col = mesh_->MutableColors();
    v.resize(n * 4);
    nrm.assign(n * 4, facing);
    uv.resize(n * 4);
    col.resize(n * 4);
    // Corners clockwise seen from the camera: bottom-left, top-left, top-right, bottom-right.
    static constexpr float kCx[4] = {-1, -1, 1, 1};
    static constexpr float kCy[4] = {-1, 1, 1, -1};
    for (size_t q = 0; q < n; ++q) {
        const Particle& p = particles_[order_[q]];
        float half = CurrentSize(p) * 0.5f;
        if (lengthScale > 0.0f) {
            // A streak: across it faces the camera, along it follows the motion as seen from there.
            const Color c = CurrentColor(p);
            const Vector3 view = p.position - camera.position;
            // Perpendicular to both the motion and the line of sight. It shrinks to nothing when
            // the particle stands still or flies straight along that line, and then the camera's
            // right is used.
            Vector3 across = glm::cross(p.velocity, view);
            const float acrossLength = glm::length(across);
            across = acrossLength > 1e-6f ? across * (half / acrossLength) : right * half;
            const float speed = glm::length(p.velocity);
            // Points from the particle back to the tail, so the particle's position is the head of
            // the streak. In the texture, u runs from 0 at the tail to 1 at the head and v runs
            // across.
            const Vector3 back = speed > 1e-6f ? p.velocity * (-(2.0f * half + lengthScale * speed) / speed)
                                               : -up * (2.0f * half);
            const Vector3 corners[4] = {p.position + back - across, p.position + back + across,
                                        p.position + across, p.position - across};
            for (int k = 0; k < 4; ++k) {
                v[q * 4 + k] = corners[k];
                uv[q * 4 + k] = Vector2(kCx[k] * 0.5f + 0.5f, kCy[k] * 0.5f + 0.5f);
                col[q * 4 + k] = c;
            }
            continue;
        }
        Color c = CurrentColor(p);
        float a = p.rotation * Mathf::Deg2Rad;
        float cs = std::cos(a), sn = std::sin(a);
        for (int k = 0; k < 4; ++k) {
            // Turns the corner within the camera plane, counter-clockwise for positive angles: at
            // 90 degrees the bottom-left corner (-1, -1) moves to (1, -1). Scaling by half the
            // size then makes the square's side equal to the particle's size.
            float x = kCx[k] * cs - kCy[k] * sn;
            float y = kCx[k] * sn + kCy[k] * cs;
            v[q * 4 + k] = p.position + (right * x + up * y) * half;
            uv[q * 4 + k] = Vector2(kCx[k] * 0.5f + 0.5f, kCy[k] * 0.5f + 0.5f);
            col[q * 4 + k] = c;
        }
    }
    mesh_->AssignTriangles(QuadIndices(n));
}

const std::shared_ptr<Texture2D>& ParticleSystem::SoftDotTexture() {
    // Built on the first call and then shared by every caller, so a change to the returned texture
    // shows in each material that uses it.
    static const std::shared_ptr<Texture2D> tex = [] {
        constexpr int kSize = 64;
        std::vector<uint8_t> px(kSize * kSize * 4);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // Taken at the pixel's centre, so the dot is symmetric: x = 0 gives -0.984 and x =
                // 63 gives +0.984.
                float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
                float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
                float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
                // A smoothstep of 1 - d: full at the centre, zero from the inscribed circle
                // outwards, corners included. Half way out it gives 0.5, stored as 128.
                float alpha = (1.0f - d) * (1.0f - d) * (3.0f - 2.0f * (1.0f - d));  // smooth falloff
                uint8_t* p = &px[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4];
                // White even where fully transparent, so filtering does not bring a dark fringe
                // into the edge.
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
            }
        }
        auto t = std::make_shared<Texture2D>(kSize, kSize, std::move(px));
        t->wrapMode = WrapMode::Clamp;
        t->name = "SoftDot";
        return t;
    }();
    return tex;
}

// Each call makes a new material, so blend settings can differ between systems while the dot
// texture is shared.
std::shared_ptr<Material> ParticleSystem::CreateDefaultMaterial(BlendMode blend) {
    auto m = Material::Create("Particles", "Default-Particle");
    m->SetTexture("_MainTex", SoftDotTexture());
    m->blendMode = blend;
    // Both faces are drawn, so a quad shows whichever way its corners wind.
    m->cullMode = CullMode::Off;
    return m;
}

}  // namespace engine
