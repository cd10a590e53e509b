/*
 * Checks how distance, the listener's orientation and the choice of listener turn into left and
 * right gain. The sources loop a clip held at 1, so a rendered sample is the gain of its channel.
 * The fixture puts one listener in the scene before each test, and Heard plays, measures and stops
 * a source, so one test can take several readings while it moves things around.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "tests/engine/AudioTestSupport.h"

using namespace engine;
using namespace audiotest;

namespace {

class AudioSpatialTest : public AudioFixture {
protected:
    AudioListener* ear = nullptr;
    void SetUp() override {
        AudioFixture::SetUp();
        // Added with the default transform: until a test moves it, the listener sits at the
        // origin, looks along +z and has +x on its right.
        ear = &GameObject::Create("camera").AddComponent<AudioListener>();
    }
    // Left and right gain of a 3D source of a constant 1 clip.
    std::pair<float, float> Heard(AudioSource& s) {
        s.Play();
        const Stereo out = Steady(16);
        s.Stop();
        return {out.left[8], out.right[8]};
    }
};

}  // namespace

TEST_F(AudioSpatialTest, DistanceAttenuatesBetweenMinAndMaxDistance) {
    struct Case {
        AudioRolloffMode mode;
        float minD, maxD, blend, distance, expect;
    } cases[] = {
        {AudioRolloffMode::Logarithmic, 1, 100, 1, 0.5f, 1.0f},
        {AudioRolloffMode::Logarithmic, 1, 100, 1, 1, 1.0f},
        {AudioRolloffMode::Logarithmic, 1, 100, 1, 2, 0.5f},
        {AudioRolloffMode::Logarithmic, 1, 100, 1, 4, 0.25f},
        {AudioRolloffMode::Logarithmic, 1, 100, 1, 100, 0.01f},
        {AudioRolloffMode::Logarithmic, 1, 100, 1, 400, 0.01f},  // held beyond max
        {AudioRolloffMode::Linear, 1, 11, 1, 1, 1.0f},
        {AudioRolloffMode::Linear, 1, 11, 1, 6, 0.5f},
        {AudioRolloffMode::Linear, 1, 11, 1, 11, 0.0f},
        {AudioRolloffMode::Linear, 1, 11, 1, 50, 0.0f},
        {AudioRolloffMode::Logarithmic, 1, 100, 0, 50, 1.0f},     // 2D ignores distance
        {AudioRolloffMode::Logarithmic, 1, 100, 0.5f, 2, 0.75f},  // half way between 2D and 3D
    };
    // Away from the world origin, so only the offset from listener to source can give the expected
    // values. The sources lie straight ahead along z, which keeps the pan centred and both
    // channels equal. Logarithmic gain is min / distance (1 / 4 = 0.25); linear at 6 between 1 and
    // 11 is (11 - 6) / 10 = 0.5.
    ear->transform().SetPosition(Vector3(10, 2, -5));
    for (const Case& c : cases) {
        AudioSource& s = MakeSource(ConstantClip(1.0f, 1.0f), true, Vector3(10, 2, -5 + c.distance));
        s.SetSpatialBlend(c.blend);
        s.SetRolloffMode(c.mode);
        s.SetMinDistance(c.minD);
        s.SetMaxDistance(c.maxD);
        const auto [left, right] = Heard(s);
        EXPECT_NEAR(left, c.expect, 1e-5f) << c.distance << " blend " << c.blend;
        EXPECT_NEAR(right, c.expect, 1e-5f) << c.distance << " blend " << c.blend;
        s.gameObject().SetActive(false);
    }
}

TEST_F(AudioSpatialTest, PanFollowsTheListenersRightHand) {
    AudioSource& s = MakeSource(ConstantClip(1.0f, 1.0f), true, Vector3(3, 0, 0));
    s.SetSpatialBlend(1.0f);
    // The source stays within 10 of the listener throughout, so distance costs nothing and the
    // readings show pan alone.
    s.SetMinDistance(10.0f);
    auto [left, right] = Heard(s);
    EXPECT_NEAR(left, 0.0f, 1e-5f);
    EXPECT_NEAR(right, 1.0f, 1e-5f);

    // Turned round, the same source is on the left.
    ear->transform().SetRotation(glm::angleAxis(glm::radians(180.0f), kVectorUp));
    std::tie(left, right) = Heard(s);
    EXPECT_NEAR(left, 1.0f, 1e-5f);
    EXPECT_NEAR(right, 0.0f, 1e-5f);

    // 45 degrees to the right of straight ahead (the listener now faces -z).
    s.transform().SetPosition(Vector3(-3, 0, -3));
    // The near channel keeps full gain while the far one loses the sideways share of the
    // direction: sin 45 degrees is 0.707, which leaves 0.293.
    std::tie(left, right) = Heard(s);
    EXPECT_NEAR(left, 1.0f - std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(right, 1.0f, 1e-5f);

    // A listener moved with its object carries the pan with it.
    ear->transform().SetRotation(Quaternion(1, 0, 0, 0));
    ear->transform().SetPosition(Vector3(-6, 0, -3));
    std::tie(left, right) = Heard(s);
    EXPECT_NEAR(left, 0.0f, 1e-5f);
    EXPECT_NEAR(right, 1.0f, 1e-5f);
}

TEST_F(AudioSpatialTest, OnlyTheFirstEnabledListenerHears) {
    LogCapture cap;
    GameObject& second = GameObject::Create("second camera");
    second.transform().SetPosition(Vector3(100, 0, 0));
    second.AddComponent<AudioListener>();
    EXPECT_TRUE(cap.Contains(LogType::Warning,
                             "More than one audio listener is enabled; only the first one hears the scene."));
    EXPECT_EQ(AudioListener::active(), ear);

    AudioSource& s = MakeSource(ConstantClip(1.0f, 1.0f), true, Vector3(0, 0, 2));
    s.SetSpatialBlend(1.0f);
    EXPECT_NEAR(Heard(s).first, 0.5f, 1e-5f);
    // From the second listener at (100, 0, 0) the source at (0, 0, 2) is sqrt(10004) away, so the
    // gain falls from 0.5 to about 0.01.
    ear->gameObject().SetActive(false);  // the other one takes over
    EXPECT_EQ(AudioListener::active(), second.GetComponent<AudioListener>());
    EXPECT_NEAR(Heard(s).first, 1.0f / std::sqrt(100.0f * 100.0f + 4.0f), 1e-5f);  // far, on its left
}
