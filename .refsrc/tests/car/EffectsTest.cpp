// The car effects headless: the collision sound pool, the car's engine and slip sounds, the skid
// trail pool, smoke by ground, the quality switch and the body roll. The balance settings are the
// shipped ones (loose ground is layer 9, collision full volume at 10 m/s).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "car/RaceLink.h"
#include "car/effects/BodyTilt.h"
#include "car/effects/CarSoundController.h"
#include "car/effects/FXController.h"
#include "car/effects/HideObjectIfShadowsEnabled.h"
#include "car/effects/LightsControl.h"
#include "car/effects/SetColorForMaskMaterial.h"
#include "car/effects/game/FXController.h"
#include "car/effects/game/Quality.h"
#include "car/handling/CarController.h"
#include "car/input/GameOptions.h"
#include "car/sound/CarSoundLibrary.h"
#include "car/sound/GameMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/math/Quat.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/SettingsStore.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Smoke and collision clips are chosen by these layer numbers. Layer 9 is the one bit in the
// GroundMask that MakeFx sets, so 8 and 0 both count as asphalt for smoke, and 4 has no collision
// clip.
constexpr int kRoadLayer = 8;
constexpr int kLooseLayer = 9;
constexpr int kLayerWithoutClip = 4;

// Here the length of a clip matters, not its sound: tests step the engine past the given seconds
// to see a source end. The same 48000 rate goes into the synth and the clip, so the duration comes
// out as asked.
std::shared_ptr<engine::AudioClip> Tone(float seconds) {
    return engine::Synth::ToClip("tone", engine::Synth::Sine(220.0f, seconds, 48000), 48000);
}

// Fixture for the effects tests. The raw pointers own nothing and stay null until MakeFx fills
// them, so MakeFx must run before fx, the holders or Playing are used.
struct EffectsTest : ::testing::Test {
    // Before the engine, so the options' store outlives everything the engine tears down.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kestova_effects_" + std::to_string(::getpid()));
    std::unique_ptr<engine::SettingsStore> store;
    engine::Engine engine;
    GameObject* fxObject = nullptr;
    FXController* fx = nullptr;
    GameObject* trailsHolder = nullptr;
    GameObject* soundsHolder = nullptr;
    // One material shared by the bodies, lamp and painted object. Tests read it again after an
    // effect has run, to prove that the effect changed a copy or a property block instead.
    std::shared_ptr<engine::Material> lit = engine::Material::Create("Lit");

    void SetUp() override {
        // The directory name depends only on the process id, so tests run in the same process
        // share it. Emptying it first keeps stored options from one test out of the next, and the
        // store is built once the directory exists.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        store = std::make_unique<engine::SettingsStore>(dir);
        GameOptions::SetStore(store.get());
        // The resource cache outlives a single test, so it is emptied before the root is set.
        // Otherwise an asset added or changed by an earlier test could be found here.
        engine::Resources::UnloadAll();
        engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
        engine.AddSystem<engine::RenderSystem>();
        engine.AddSystem<engine::AudioSystem>(false);
        // A collision sound is made only for a car that a camera sees, so the scene needs this
        // camera. It stays at the origin, looking along positive z.
        GameObject& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<engine::Camera>();
        // A one-second thump for every surface, so waits are easy to count.
        CarSoundLibrary::Register("CollisionMetal", Tone(1.0f));
        CarSoundLibrary::Register("CollisionConcrete", Tone(1.0f));
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The scene's effects controller, woken after its fields are set.
    template <class T = FXController>
    T& MakeFx() {
        GameObject& o = GameObject::Create("FX");
        // The object is inactive while the component is added, so the controller wakes at
        // SetActive(true) below, when its mask, templates and holders are in place. Waking it
        // earlier would run its setup on empty fields.
        o.SetActive(false);
        T& c = o.AddComponent<T>();
        trailsHolder = &GameObject::Create("Trails", &o.transform());
        soundsHolder = &GameObject::Create("Sounds", &o.transform());
        // The template is the first child of its holder, and copies are added after it. Tests rely
        // on this order: child 0 is the template, child 1 the first copy, and child counts include
        // the template.
        GameObject& trail = GameObject::Create("TrailRef", &trailsHolder->transform());
        auto& tr = trail.AddComponent<engine::TrailRenderer>();
        // A returned trail stays visible for this long before it is idle again. The waits of 1.9 s
        // and 2.1 s in the trail tests are chosen around this value.
        tr.time = 2.0f;
        GameObject& source = GameObject::Create("SourceRef", &soundsHolder->transform());
        source.AddComponent<engine::AudioSource>().SetPlayOnAwake(false);
        auto& asphalt =
            GameObject::Create("AsphaltSmoke", &o.transform()).AddComponent<engine::ParticleSystem>();
        auto& ground =
            GameObject::Create("GroundSmoke", &o.transform()).AddComponent<engine::ParticleSystem>();
        c.AsphaltSmokeParticles = &asphalt;
        c.GroundSmokeParticles = &ground;
        // A layer mask has one bit per layer, so layer 9 becomes 1 << 9 = 512. A layer whose bit
        // is not set gets the asphalt smoke.
        c.GroundMask = 1 << kLooseLayer;
        c.TrailRef = &tr;
        c.TrailsHolder = trailsHolder;
        c.AudioSourceRef = source.GetComponent<engine::AudioSource>();
        c.SoundsHolder = soundsHolder;
        o.SetActive(true);
        fxObject = &o;
        fx = &c;
        return c;
    }

    // A car whose body box stands `z` metres in front of the camera (behind it when negative).
    CarController& MakeCar(float z = 10.0f) {
        GameObject& o = GameObject::Create("Car");
        o.transform().SetPosition({0, 0, z});
        CarController& car = o.AddComponent<CarController>();
        GameObject& body = GameObject::Create("Body", &o.transform());
        body.transform().SetLocalPosition({0, 0, 0});
        // The body's renderer is what tells whether the car is in view. A frame must be stepped
        // after the car is made and before a collision, or the body has not yet been marked as
        // seen.
        car.BaseView = &engine::MeshRenderer::Attach(body, engine::MeshBuilder::Box(), lit);
        return car;
    }

    // Builds a collision with a single contact. The relative velocity lies wholly along z, so its
    // length equals the given speed, and the layer of the other object selects the clip.
    static engine::Collision Hit(GameObject& other, const Vector3& point, float speed) {
        engine::Collision c;
        engine::ContactPoint p;
        p.point = point;
        c.contacts.push_back(p);
        c.relativeVelocity = {0, 0, speed};
        c.otherObject = &other;
        return c;
    }
    GameObject& Obstacle(int layer) {
        GameObject& o = GameObject::Create("Obstacle");
        o.SetLayer(layer);
        return o;
    }
    // Counts the playing sources under the holder. The template is visited too but adds nothing,
    // because it is hidden and never started.
    int Playing() const {
        int n = 0;
        for (int i = 0; i < soundsHolder->transform().childCount(); ++i) {
            auto* s = soundsHolder->transform().GetChild(i)->gameObject().GetComponent<engine::AudioSource>();
            // The conditional applies to the whole test, so a child without a source adds 0 and
            // isPlaying is not called on null.
            n += s != nullptr && s->isPlaying() ? 1 : 0;
        }
        return n;
    }
};

TEST_F(EffectsTest, CreationHidesTheTemplatesAndSmokeFollowsTheGroundMask) {
    MakeFx();
    EXPECT_FALSE(fx->TrailRef->gameObject().activeSelf());
    EXPECT_FALSE(fx->AudioSourceRef->gameObject().activeSelf());
    EXPECT_EQ(fx->GetParticles(kLooseLayer), fx->GroundSmokeParticles.get());
    EXPECT_EQ(fx->GetParticles(kRoadLayer), fx->AsphaltSmokeParticles.get());
    EXPECT_EQ(fx->GetParticles(0), fx->AsphaltSmokeParticles.get());
    EXPECT_EQ(fx->GetGroundParticles(), fx->GroundSmokeParticles.get());
    EXPECT_EQ(fx->GetAspahaltParticles(), fx->AsphaltSmokeParticles.get());
    EXPECT_EQ(CarEffects::Current(), fx) << "the cars find it";
    GameObject::Destroy(*fxObject);
    // A frame runs between Destroy and the check, so that the controller is really gone and
    // Current can go back to null.
    engine.StepFrames(1);
    EXPECT_EQ(CarEffects::Current(), nullptr);
}

// Ten sounds at once use up the pool: the eleventh car's collision is refused with a warning and
// no source is made; once a sound has ended its source serves the next collision.
TEST_F(EffectsTest, CollisionSoundsArePooledUpToTheCapAndReused) {
    MakeFx();
    std::vector<CarController*> cars;
    cars.reserve(12);
    // Twelve different cars are needed because one car is blocked for a second after its sound.
    // Cars 0 to 9 fill the pool, car 10 is refused, and car 11 plays once the sources are free.
    for (int i = 0; i < 12; ++i) cars.push_back(&MakeCar());
    GameObject& rail = Obstacle(0);
    engine.StepFrames(1);  // the render system marks the bodies seen

    for (int i = 0; i < 10; ++i) fx->PlayCollisionSound(*cars[i], Hit(rail, {1, 0, 10}, 20));
    EXPECT_EQ(fx->SourceCount, 10);
    EXPECT_EQ(Playing(), 10);
    {
        // The capture lives only in this block, so the later one starts empty and can prove that
        // the reused source caused no warning.
        engine::LogCapture log;
        fx->PlayCollisionSound(*cars[10], Hit(rail, {1, 0, 10}, 20));
        EXPECT_EQ(log.Messages(engine::LogType::Warning), std::vector<std::string>{"No free SoundSources"});
    }
    EXPECT_EQ(fx->SourceCount, 10);
    EXPECT_EQ(Playing(), 10);
    EXPECT_FALSE(fx->InPlayingCollissionCars.contains(cars[10])) << "a refused sound does not block";

    engine.StepSeconds(1.1f);  // the one-second clips have ended
    EXPECT_EQ(Playing(), 0);
    // Ended sources go back to the free list instead of being destroyed. That is why SourceCount
    // is still 10 after the next sound, though only one source is playing.
    EXPECT_EQ(fx->FreeAudioSources.size(), 10u);
    engine::LogCapture log;
    fx->PlayCollisionSound(*cars[11], Hit(rail, {1, 0, 10}, 20));
    EXPECT_TRUE(log.Messages(engine::LogType::Warning).empty());
    EXPECT_EQ(fx->SourceCount, 10);
    EXPECT_EQ(Playing(), 1);
    // The template's own copies only: the holder has the template and ten sources.
    EXPECT_EQ(soundsHolder->transform().childCount(), 11);
}

// One car makes at most one collision sound per second, whatever it hits; the sound sits at the
// contact and is as loud as the impact speed against the settings' full-volume speed (10 m/s).
TEST_F(EffectsTest, ACarIsQuietForASecondAfterItsSoundAndLoudnessFollowsImpactSpeed) {
    MakeFx();
    CarController& car = MakeCar();
    GameObject& rail = Obstacle(0);
    GameObject& road = Obstacle(kRoadLayer);
    engine.StepFrames(1);

    // Impact at 5 m/s against a full-volume speed of 10 m/s gives 5 / 10 = 0.5. The later hit at
    // 30 m/s would give 3 and is held at 1.
    fx->PlayCollisionSound(car, Hit(rail, {2, 0, 9}, 5));
    ASSERT_EQ(fx->SourceCount, 1);
    engine::AudioSource* first =
        soundsHolder->transform().GetChild(1)->gameObject().GetComponent<engine::AudioSource>();
    EXPECT_FLOAT_EQ(first->volume(), 0.5f);
    EXPECT_EQ(first->transform().position(), Vector3(2, 0, 9));
    EXPECT_EQ(first->clip(), CarSoundLibrary::Find("CollisionMetal"));

    engine.StepSeconds(0.5f);
    fx->PlayCollisionSound(car, Hit(road, {0, 0, 9}, 30));
    EXPECT_EQ(fx->SourceCount, 1) << "blocked within the second, even against another object";

    // 0.5 s and 0.6 s make 1.1 s since the first sound, so the car's one-second block has ended
    // and the hit on the road may sound.
    engine.StepSeconds(0.6f);
    fx->PlayCollisionSound(car, Hit(road, {0, 0, 9}, 30));
    EXPECT_EQ(Playing(), 1);
    // The second sound may come from the reused source or from a new copy, so the test looks for
    // the one that is playing instead of assuming its place under the holder.
    engine::AudioSource* again = nullptr;
    for (int i = 1; i < soundsHolder->transform().childCount(); ++i) {
        auto* s = soundsHolder->transform().GetChild(i)->gameObject().GetComponent<engine::AudioSource>();
        if (s->isPlaying()) again = s;
    }
    ASSERT_NE(again, nullptr);
    EXPECT_FLOAT_EQ(again->volume(), 1.0f) << "clamped";
    EXPECT_EQ(again->clip(), CarSoundLibrary::Find("CollisionConcrete"));
}

// A source is taken before the clip is known. With no clip it goes straight back, which leaves one
// source made and one free, while the car is still held for its second.
TEST_F(EffectsTest, ALayerWithoutClipReturnsItsSourceAtOnceButStillBlocksTheCar) {
    MakeFx();
    CarController& car = MakeCar();
    GameObject& odd = Obstacle(kLayerWithoutClip);
    engine.StepFrames(1);
    fx->PlayCollisionSound(car, Hit(odd, {0, 0, 10}, 20));
    EXPECT_EQ(fx->SourceCount, 1);
    EXPECT_EQ(Playing(), 0);
    EXPECT_EQ(fx->FreeAudioSources.size(), 1u);
    EXPECT_TRUE(fx->InPlayingCollissionCars.contains(&car));
    engine.StepSeconds(1.05f);
    EXPECT_FALSE(fx->InPlayingCollissionCars.contains(&car));
}

// The view check comes before anything is taken or marked: a car behind the camera leaves the pool
// empty and is not blocked, so it can sound as soon as it is seen.
TEST_F(EffectsTest, CarsNoCameraSeesMakeNoCollisionSound) {
    MakeFx();
    CarController& behind = MakeCar(-20.0f);
    GameObject& rail = Obstacle(0);
    engine.StepFrames(1);
    fx->PlayCollisionSound(behind, Hit(rail, {0, 0, -20}, 20));
    EXPECT_EQ(fx->SourceCount, 0);
    EXPECT_FALSE(fx->InPlayingCollissionCars.contains(&behind));
}

// A wheel takes the oldest idle trail or a new copy; a returned trail fades under the holder where
// it lies for its own fade time, then is cleared, hidden and idle again.
TEST_F(EffectsTest, TrailsAreLentFadedAndRecycledOldestFirst) {
    MakeFx();
    GameObject& wheel = GameObject::Create("Wheel");
    engine::TrailRenderer* a = fx->GetTrail({1, 0, 0});
    engine::TrailRenderer* b = fx->GetTrail({2, 0, 0});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->gameObject().activeSelf());
    EXPECT_EQ(a->transform().position(), Vector3(1, 0, 0));
    EXPECT_EQ(a->transform().parent(), &trailsHolder->transform());

    // Hangs the trail on the wheel, as a skidding car would, and steps two frames so that it has
    // points to fade.
    a->transform().SetParent(&wheel.transform());
    wheel.transform().SetPosition({0, 0, 5});
    engine.StepFrames(2);
    // The position is kept in world space because SetFreeTrail changes the parent. Moving the
    // wheel to z = 50 afterwards shows that the returned trail no longer follows it.
    const Vector3 whereItLies = a->transform().position();
    fx->SetFreeTrail(*a);
    fx->SetFreeTrail(*b);
    EXPECT_EQ(a->transform().parent(), &trailsHolder->transform());
    EXPECT_EQ(a->transform().position(), whereItLies);
    wheel.transform().SetPosition({0, 0, 50});

    engine.StepSeconds(1.9f);  // fade time is 2 s
    EXPECT_TRUE(a->gameObject().activeSelf()) << "still fading";
    EXPECT_GT(a->positionCount(), 0);
    EXPECT_TRUE(fx->FreeTrails.empty());
    // Both returned trails are still fading at 1.9 s, so neither may be lent and a third copy has
    // to be made.
    engine::TrailRenderer* c = fx->GetTrail({0, 0, 0});
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);

    // This brings the total to 2.1 s, just over the fade time of 2 s. Trail a was returned before
    // b, so it must be handed out first.
    engine.StepSeconds(0.2f);
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_EQ(a->positionCount(), 0);
    ASSERT_EQ(fx->FreeTrails.size(), 2u);
    EXPECT_EQ(fx->GetTrail({3, 0, 0}), a);
    EXPECT_EQ(fx->GetTrail({3, 0, 0}), b);
    EXPECT_EQ(trailsHolder->transform().childCount(), 4) << "the template and three copies";
}

// Trails off in the quality settings hides fading and idle trails at once; trails on shows the
// fading ones again but leaves idle ones and the template hidden.
TEST_F(EffectsTest, TheGameControllerSwitchesTrailsAndFogWithQuality) {
    auto* quality =
        engine::Resources::Add("Test/Quality", std::make_unique<Orrindale::Kestova::Data::Quality>());
    // Presets are indexed by quality level: level 0 turns everything off and level 1 turns
    // everything on.
    quality->Presets = {{false, false, false}, {true, true, true}};
    // The engine starts on level 1 so that the later switch to 0 is a real change. Setting the
    // level already in use raises no quality event, and the controller would then not react.
    engine::QualitySettings::SetQualityLevel(1);
    GameOptions::SetCurrentQuality(1);
    auto& game = MakeFx<Orrindale::Kestova::Effects::FXController>();
    // The controller is already awake when MakeFx returns, before it has its presets, so they are
    // applied by hand here. Later changes arrive through the quality event.
    game.Quality.Set(quality);
    game.ApplyQuality();
    EXPECT_TRUE(engine::RenderSettings::Current().fog);
    EXPECT_TRUE(game.Trails());

    engine::TrailRenderer* fading = game.GetTrail({0, 0, 0});
    engine::TrailRenderer* idle = game.GetTrail({0, 0, 0});
    // The order of returns gives the two states the test needs. The first trail finishes its fade
    // during the 2.1 s and becomes idle, while the second is returned after the wait and is still
    // fading when quality changes.
    game.SetFreeTrail(*idle);
    engine.StepSeconds(2.1f);
    game.SetFreeTrail(*fading);
    ASSERT_EQ(game.FreeTrails.size(), 1u);

    GameOptions::SetCurrentQuality(0);
    EXPECT_FALSE(game.Trails());
    EXPECT_FALSE(engine::RenderSettings::Current().fog);
    EXPECT_FALSE(fading->gameObject().activeSelf());
    EXPECT_FALSE(idle->gameObject().activeSelf());

    GameOptions::SetCurrentQuality(1);
    EXPECT_TRUE(fading->gameObject().activeSelf());
    EXPECT_FALSE(idle->gameObject().activeSelf());
    EXPECT_FALSE(game.TrailRef->gameObject().activeSelf());

    game.IgnoreFogSetting = true;
    GameOptions::SetCurrentQuality(0);
    EXPECT_TRUE(engine::RenderSettings::Current().fog) << "left alone";
    GameOptions::SetCurrentQuality(1);
}

// Adds a car with its three audio sources to the effects fixture. The base SetUp must run first,
// since the objects need its engine and the clips its resource root. The car stays inactive until
// the sources are assigned, so the controller wakes with them.
struct CarSoundTest : EffectsTest {
    CarController* car = nullptr;
    CarSoundController* sound = nullptr;

    void SetUp() override {
        EffectsTest::SetUp();
        GameObject& o = GameObject::Create("Car");
        o.SetActive(false);
        car = &o.AddComponent<CarController>();
        sound = &o.AddComponent<CarSoundController>();
        for (const char* name : {"Engine", "Backfire", "Slip"}) {
            auto& s = GameObject::Create(name, &o.transform()).AddComponent<engine::AudioSource>();
            s.SetPlayOnAwake(false);
            (name[0] == 'E'   ? sound->EngineSource
             : name[0] == 'B' ? sound->BackFireSource
                              : sound->SlipSource) = &s;
        }
        sound->BackFireSource->SetClip(Tone(0.3f));
        o.SetActive(true);
    }
};

TEST_F(CarSoundTest, EnginePitchAndVolumeFollowTheRevs) {
    sound->VolumeDown = 0.8f;
    struct Case {
        float rpmShare, pitch, volume;
    };
    // The expected values rise in a straight line with the share of maximum revs. At a share of
    // 0.5, pitch is 0.5 + 0.5 × 1.75 = 1.375 and volume is 0.08 + 0.5 × 0.72 = 0.44; at full revs
    // volume reaches VolumeDown.
    for (Case c : {Case{0.0f, 0.5f, 0.08f}, Case{0.5f, 1.375f, 0.44f}, Case{1.0f, 2.25f, 0.8f}}) {
        car->EngineRPM = car->GetMaxRPM() * c.rpmShare;
        engine.StepFrames(1);
        EXPECT_NEAR(sound->EngineSource->pitch(), c.pitch, 1e-5f) << c.rpmShare;
        EXPECT_NEAR(sound->EngineSource->volume(), c.volume, 1e-5f) << c.rpmShare;
    }
}

// The slip sound values, and the clip from the ground under the wheel that slips most.
TEST_F(CarSoundTest, SlipSoundValuesAndGround) {
    struct Case {
        float slip;
        bool playing;
        float volume, pitch;
    };
    car->CurrentMaxSlipWheelIndex = 2;
    car->Wheels[2].Hit.layer = kRoadLayer;
    // Expected volume is half the slip, so 0.9 gives 0.45. Expected pitch is the slip held between
    // 0.75 and 1, so 0.5 gives 0.75 and 2.0 gives 1. The last row comes after audible ones to show
    // that a playing sound stops.
    for (Case c : {Case{0.15f, false, 0, 0}, Case{2.0f, true, 1.0f, 1.0f}, Case{0.5f, true, 0.25f, 0.75f},
                   Case{0.9f, true, 0.45f, 0.9f}, Case{0.1f, false, 0, 0}}) {
        car->CurrentMaxSlip = c.slip;
        engine.StepFrames(1);
        EXPECT_EQ(sound->SlipSource->isPlaying(), c.playing) << c.slip;
        if (!c.playing) continue;
        EXPECT_FLOAT_EQ(sound->SlipSource->volume(), c.volume) << c.slip;
        EXPECT_FLOAT_EQ(sound->SlipSource->pitch(), c.pitch) << c.slip;
        EXPECT_EQ(sound->SlipSource->clip(), CarSoundLibrary::Find("AsphaltSlip"));
    }
    // The last row left the sound stopped, so slip is raised to an audible value before the ground
    // under wheel 2 changes.
    car->CurrentMaxSlip = 0.8f;
    car->Wheels[2].Hit.layer = kLooseLayer;
    engine.StepFrames(1);
    EXPECT_EQ(sound->SlipSource->clip(), CarSoundLibrary::Find("GroundSlip"));
    EXPECT_TRUE(sound->SlipSource->isPlaying()) << "a new clip starts again";
    car->Wheels[1].Hit.layer = kRoadLayer;  // another wheel's ground does not count
    engine.StepFrames(1);
    EXPECT_EQ(sound->SlipSource->clip(), CarSoundLibrary::Find("GroundSlip"));
}

TEST_F(CarSoundTest, BackfireRestartsThePopFromTheStart) {
    car->BackFireAction.Invoke();
    EXPECT_TRUE(sound->BackFireSource->isPlaying());
    // 0.2 s is inside the 0.3 s clip, so the pop is still playing when the second backfire comes.
    // No frame runs before the last check, so a restart must read exactly 0.
    engine.StepSeconds(0.2f);
    EXPECT_GT(sound->BackFireSource->time(), 0.1f);
    car->BackFireAction.Invoke();
    EXPECT_TRUE(sound->BackFireSource->isPlaying());
    EXPECT_FLOAT_EQ(sound->BackFireSource->time(), 0.0f);
}

// The roll reaches full strength at 60 km/h and is held within 10 degrees either way. One frame
// per row must be enough, since every row starts from the angle left by the one before.
TEST_F(EffectsTest, BodyRollsIntoTheSlideWithSpeedAndWithinItsLimit) {
    GameObject& o = GameObject::Create("Car");
    CarController& car = o.AddComponent<CarController>();
    GameObject& body = GameObject::Create("Body", &o.transform());
    BodyTilt& tilt = o.AddComponent<BodyTilt>();
    tilt.Body = &body;
    struct Case {
        float speedKmh, velocityAngle, angle;
    };
    // Forward slides roll by −angle × 0.2, backward ones by the angle from straight back × 0.4.
    for (Case c : {Case{3.0f, 30.0f, 0.0f},         // below 1 m/s
                   Case{30.0f, 20.0f, -2.0f},       // half speed share: half of −4
                   Case{60.0f, 20.0f, -4.0f},       // full share
                   Case{120.0f, -30.0f, 6.0f},      // beyond the speed changes nothing
                   Case{120.0f, 80.0f, -10.0f},     // −16 clamped
                   Case{120.0f, 170.0f, -4.0f},     // 350 wraps to −10, × 0.4
                   Case{120.0f, -160.0f, 8.0f}}) {  // 20 × 0.4
        car.CurrentSpeed = c.speedKmh / 3.6f;
        car.VelocityAngle = c.velocityAngle;
        engine.StepFrames(1);
        EXPECT_NEAR(tilt.Angle, c.angle, 1e-4f) << c.speedKmh << " km/h at " << c.velocityAngle;
        // Checks the body's own rotation about z as well, so a correct Angle that never reached
        // the body would still fail.
        EXPECT_NEAR(engine::Quat::Angle(body.transform().localRotation(),
                                        engine::Quat::AngleAxis(c.angle, {0, 0, 1})),
                    0.0f, 0.01f);
    }
}

TEST_F(EffectsTest, LampGlowPingPongsBetweenItsIntensities) {
    const float sharedGlow = lit->GetFloat("_Glow");
    GameObject& o = GameObject::Create("Lamp");
    engine::MeshRenderer::Attach(o, engine::MeshBuilder::Box(), lit);
    LightsControl& lamp = o.AddComponent<LightsControl>();
    ASSERT_NE(lamp.lightMaterial, nullptr);
    EXPECT_NE(lamp.lightMaterial, lit.get()) << "its own copy";
    engine.StepSeconds(0.5f);
    // The expected glow uses the engine's clock, because stepped frames need not add up to exactly
    // 0.5 s. The share climbs from 0 to 1 in the first second and falls in the next: at 0.5 s the
    // glow is 0.5 + 2.5 × 0.5 = 1.75.
    const float t = engine::Time::time();
    const float p = t < 1.0f ? t : 2.0f - t;
    EXPECT_NEAR(lamp.lightMaterial->GetFloat("_Glow"), 0.5f + 2.5f * p, 1e-4f);
    engine.StepSeconds(1.0f);
    // The clock is now near 1.5 s, on the falling half, so only the 2 − t branch is needed.
    const float t2 = engine::Time::time();
    EXPECT_NEAR(lamp.lightMaterial->GetFloat("_Glow"), 0.5f + 2.5f * (2.0f - t2), 1e-4f);
    EXPECT_FLOAT_EQ(lit->GetFloat("_Glow"), sharedGlow) << "the shared material is left alone";
}

TEST_F(EffectsTest, PaintGoesIntoOneSlotsPropertyBlock) {
    GameObject& o = GameObject::Create("Menu car");
    auto& r = engine::MeshRenderer::Attach(o, engine::MeshBuilder::Box(), lit);
    auto& paint = o.AddComponent<SetColorForMaskMaterial>();
    paint.Renderer = &r;
    paint.MaterialIndex = 1;
    paint.SetColor(engine::Color(1, 0, 0, 1), engine::Color(0, 1, 0, 1), engine::Color(0, 0, 1, 1), 0.7f);
    engine::MaterialPropertyBlock slot, whole;
    // Reads the block of slot 1 and the block for the whole renderer separately. The second must
    // stay empty, or the paint would spread to the other slots.
    r.GetPropertyBlock(slot, 1);
    r.GetPropertyBlock(whole);
    EXPECT_EQ(slot.GetColor("_DecalPrimaryColor"), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(slot.GetColor("_DecalTertiaryColor"), engine::Color(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(slot.GetFloat("_Smoothness"), 0.7f);
    EXPECT_TRUE(whole.isEmpty());
    EXPECT_EQ(lit->GetColor("_DecalPrimaryColor"), engine::Color(0, 0, 0, 0)) << "shared material untouched";
}

// The player options move the game mixer: pausing silences the cars and keeps the interface,
// muting silences everything, and both blend over half a second of real time.
TEST_F(EffectsTest, MixerSnapshotsFollowThePlayerOptions) {
    GameMixer::Install();
    // With the time scale at 0, game time stands still, so the blend can finish only if it runs on
    // real time. Changing the scale does not move the mixer by itself; UpdateAudioMixer does.
    engine::Time::SetTimeScale(0.0f);
    GameOptions::UpdateAudioMixer();
    engine.StepFrames(1);
    EXPECT_GT(GameMixer::Cars()->EffectiveVolume(), 0.0f) << "still blending";
    engine.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(GameMixer::Cars()->EffectiveVolume(), 0.0f);
    EXPECT_FLOAT_EQ(GameMixer::Ui()->EffectiveVolume(), 1.0f);

    GameOptions::SetSoundIsMute(true);
    engine.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(GameMixer::Ui()->EffectiveVolume(), 0.0f);

    // The scale is still 0 here, so unmuting goes back to the pause state. The standard mix
    // returns after the scale is restored and the mixer is updated again.
    GameOptions::SetSoundIsMute(false);
    engine::Time::SetTimeScale(1.0f);
    GameOptions::UpdateAudioMixer();
    engine.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(GameMixer::Cars()->EffectiveVolume(), 1.0f);
    EXPECT_FLOAT_EQ(GameMixer::Ui()->EffectiveVolume(), 1.0f);
}

}  // namespace

namespace {

// The shadow stand-in shows exactly when the engine draws no shadows and the race wants them,
// checked at creation and on every quality change, also while it is hidden.
TEST_F(EffectsTest, ShadowStandInFollowsTheEnginesShadowsAndTheRace) {
    engine::QualitySettings::SetLevels(
        {{"Off", engine::ShadowQuality::Off, 0.0f}, {"On", engine::ShadowQuality::High, 80.0f}});
    engine::QualitySettings::SetQualityLevel(1);
    struct ShadowRace : RaceLink {
        bool shadows = true;
        bool Shadows() const override { return shadows; }
    };
    auto race = std::make_shared<ShadowRace>();
    engine.Services().Provide<RaceLink>(race);
    // Refers to the flag inside the provided race, so the test can change the race's answer later.
    // The local shared pointer keeps that object alive.
    bool& raceShadows = race->shadows;
    GameObject& blob = GameObject::Create("Blob shadow");
    blob.AddComponent<HideObjectIfShadowsEnabled>();
    EXPECT_FALSE(blob.activeSelf()) << "real shadows are drawn";
    GameOptions::SetCurrentQuality(0);
    EXPECT_TRUE(blob.activeSelf());
    raceShadows = false;
    GameOptions::SetCurrentQuality(1);
    GameOptions::SetCurrentQuality(0);
    EXPECT_FALSE(blob.activeSelf()) << "the race wants no shadows";
    // With this flag set, a listener left behind would have work to do. The quality change after
    // the object is destroyed must therefore find none.
    raceShadows = true;
    GameObject::Destroy(blob);
    engine.StepFrames(1);
    GameOptions::SetCurrentQuality(1);  // nothing left listening
}

}  // namespace
