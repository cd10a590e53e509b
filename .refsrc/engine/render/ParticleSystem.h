#pragma once
// A CPU particle system drawn as camera-facing billboards in world space: particles are born at
// the system's position (or where Emit says), then fly on their own, so moving or re-parenting
// the system leaves them where they are. The whole system is one dynamic mesh, one draw call.
//
// Simulation runs in Update with scaled time (unscaled when useUnscaledTime is set), headless
// exactly as in a window; only building the quads is skipped without a screen (the mesh then
// holds just the triangle count, so culling and the draw counts agree).
//
// Playing and emitting:
//   Play()   starts (or restarts after Stop) emission over time and distance;
//   Stop()   stops emitting; live particles finish their lives. isPlaying stays true until the
//            last one has died, isEmitting turns false at once. Stop(true) also clears them;
//   Clear()  removes every live particle, playing or not;
//   Emit(n)  makes n particles now at the system's position, whether it plays or not.
// A system that does not loop stops emitting by itself after `duration` seconds of playing.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"
#include "engine/math/RandomStream.h"
#include "engine/render/Renderer.h"

namespace engine {

class Texture2D;

// A value drawn uniformly between min and max each time it is used (min == max: a constant).
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
    FloatRange() = default;
    FloatRange(float constant) : min(constant), max(constant) {}  // NOLINT: a constant reads naturally
    FloatRange(float lo, float hi) : min(lo), max(hi) {}
    float Pick(RandomStream& random) const { return min == max ? min : random.Range(min, max); }
};

// A colour drawn between two colours (per channel by one random fraction).
struct ColorRange {
    Color min = Color::White();
    Color max = Color::White();
    ColorRange() = default;
    ColorRange(const Color& constant) : min(constant), max(constant) {}  // NOLINT
    ColorRange(const Color& a, const Color& b) : min(a), max(b) {}
    Color Pick(RandomStream& random) const;
};

// Where particles start and which way they fly, around the system's forward (+z).
enum class ParticleShape {
    Point,       // from the centre, along forward
    Sphere,      // from inside a ball of shapeRadius, straight outwards
    Hemisphere,  // the half of that ball in front of the system
    Cone,        // from a disc of shapeRadius, within shapeAngle degrees of forward
};

class ParticleSystem : public Renderer {
    ENGINE_COMPONENT(ParticleSystem)
public:
    struct Particle {
        Vector3 position{0.0f};
        Vector3 velocity{0.0f};
        Color startColor = Color::White();
        float startSize = 1.0f;
        float startLifetime = 1.0f;
        float remainingLifetime = 1.0f;
        float rotation = 0.0f;  // degrees about the view axis
        // 0 at birth, 1 at death.
        float NormalizedAge() const {
            return startLifetime > 0.0f ? 1.0f - remainingLifetime / startLifetime : 1.0f;
        }
    };

    // Overrides for Emit; what is not set comes from the system's settings.
    struct EmitParams {
        std::optional<Vector3> position;  // world space; replaces the shape's start point
        std::optional<Vector3> velocity;  // world space; replaces shape direction × startSpeed
        std::optional<Color> startColor;
        std::optional<float> startSize;
        std::optional<float> startLifetime;
        std::optional<float> rotation;
    };

    ParticleSystem();
    ParticleSystem(const ParticleSystem& other);
    ~ParticleSystem() override;

    // ---- Main ----
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    bool useUnscaledTime = false;
    FloatRange startLifetime{5.0f};
    FloatRange startSpeed{5.0f};
    FloatRange startSize{1.0f};
    FloatRange startRotation{0.0f};
    ColorRange startColor;
    // Multiplies the world's gravity (9.81 m/s² down).
    float gravityModifier = 0.0f;
    // Fraction of its speed a particle loses per second (smoke slows down as it spreads).
    float drag = 0.0f;
    // Emission beyond this many live particles is dropped.
    int maxParticles = 1000;
    // The seed of this system's own random stream, taken at its first particle; 0 draws one from
    // the game's stream then.
    std::uint32_t randomSeed = 0;

    // ---- Emission while playing ----
    float rateOverTime = 10.0f;     // particles per second
    float rateOverDistance = 0.0f;  // particles per metre the system moves

    // ---- Shape ----
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25.0f;  // degrees, Cone
    float shapeRadius = 1.0f;

    // ---- Over lifetime (normalised age 0..1) ----
    std::optional<AnimationCurve> sizeOverLifetime;  // multiplies the start size
    std::optional<Gradient> colorOverLifetime;       // multiplies the start colour

    // ---- Drawing ----
    // Far particles first, so alpha-blended smoke overlaps correctly. Additive systems may skip it.
    bool sortByDistance = true;
    // Above 0, each particle is drawn as a streak along its motion (rain): startSize wide and
    // startSize + lengthScale × its speed long, trailing back from where it is. 0 draws squares.
    float lengthScale = 0.0f;

    void Play();
    void Stop(bool clear = false);
    void Clear();
    void Emit(int count);
    void Emit(const EmitParams& params, int count);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    bool isStopped() const { return !playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Seconds since Play, within the current loop.
    float time() const { return playTime_; }

    // What a particle looks like now, with the over-lifetime settings applied.
    float CurrentSize(const Particle& p) const;
    Color CurrentColor(const Particle& p) const;

    // A soft round dot (white, alpha falling off to the edge), shared; and a "Particles" material
    // with it, for systems and tests that bring no texture of their own.
    static const std::shared_ptr<Texture2D>& SoftDotTexture();
    static std::shared_ptr<Material> CreateDefaultMaterial(BlendMode blend = BlendMode::AlphaBlend);

    const Mesh* renderMesh() const override;
    bool worldSpaceGeometry() const override { return true; }
    void PrepareDraw(const CameraView* camera, bool buildGeometry) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Simulate(float dt);
    void EmitAlong(int count, const Vector3& from, const Vector3& to);
    void Spawn(const EmitParams* params, const Vector3* at);
    void StartDirection(Vector3& offset, Vector3& direction);
    void UpdateBounds();
    // How far a streak reaches back from its particle; 0 for squares.
    float StreakLength(const Particle& p) const;
    void GrowBounds(size_t firstNew);
    void BuildQuads(const CameraView& camera);
    // The indices of n quads (two triangles each), from a cache that only grows.
    std::span<const uint32_t> QuadIndices(size_t n);

    std::vector<Particle> particles_;
    RandomStream random_;
    bool seeded_ = false;
    bool playing_ = false;
    bool emitting_ = false;
    float playTime_ = 0.0f;
    float timeCarry_ = 0.0f;      // fraction of a particle owed by emission over time
    float distanceCarry_ = 0.0f;  // ... and over distance
    Vector3 lastPosition_{0.0f};
    bool hasLastPosition_ = false;

    std::shared_ptr<Mesh> mesh_;
    std::vector<uint32_t> order_;  // draw order scratch
    std::vector<uint32_t> indices_;
};

}  // namespace engine
