/*
 * Feeds hand-filled RawInput records through ApplyRawInput and checks what InputState then answers
 * for keys, mouse, touches and the accelerometer. A round goes in a fixed order: fill the raw
 * record, call BeginFrame on the state, then apply the record. The same two objects serve several
 * polls, with BeginPoll called before the raw record is refilled, so the tests cover what carries
 * over between frames as well as what a single poll produces.
 */
#include "engine/window/WindowInput.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(WindowInput, EventsOfOnePollBecomeFrameState) {
    InputState s;
    RawInput raw;
    raw.size = {1920, 1080};
    raw.keys.push_back({KeyCode::Space, 44, true, false});
    raw.keys.push_back({KeyCode::None, 45, true, false});  // a key the engine has no name for
    raw.mousePosition = {10, 1070};
    raw.mousePressed[0] = raw.mouseReleased[0] = true;  // a click shorter than a frame
    raw.mouseHeld[1] = raw.mousePressed[1] = true;
    raw.touches.push_back({7, {100, 200}, {0, 0}, TouchPhase::Began, 1.0f});
    s.BeginFrame();
    ApplyRawInput(raw, s);
    EXPECT_EQ(s.screenWidth(), 1920);
    EXPECT_EQ(s.screenHeight(), 1080);
    EXPECT_TRUE(s.KeyDown(KeyCode::Space));
    EXPECT_TRUE(s.Key(KeyCode::Space));
    EXPECT_TRUE(s.KeyDown(KeyCode::Mouse0));
    // Press and release both show in this frame, yet Key is false because mouseHeld[0] was never
    // set.
    EXPECT_TRUE(s.KeyUp(KeyCode::Mouse0));
    EXPECT_FALSE(s.Key(KeyCode::Mouse0));
    EXPECT_TRUE(s.Key(KeyCode::Mouse1));
    EXPECT_EQ(s.mousePosition(), Vector2(10, 1070));
    ASSERT_EQ(s.touches().size(), 1u);
    EXPECT_EQ(s.touches()[0].phase, TouchPhase::Began);

    // Next poll: the held key repeats (not a new press), the finger moves, then lifts.
    raw.BeginPoll();
    // The last flag marks a repeat, so KeyDown must stay false although the key is reported as
    // pressed.
    raw.keys.push_back({KeyCode::Space, 44, true, true});
    raw.touches.push_back({7, {110, 190}, {10, -10}, TouchPhase::Moved, 1.0f});
    s.BeginFrame();
    ApplyRawInput(raw, s);
    EXPECT_FALSE(s.KeyDown(KeyCode::Space));
    EXPECT_TRUE(s.Key(KeyCode::Space));
    // mouseHeld[1] was set before the first poll and not since, so held buttons have to outlive
    // BeginPoll.
    EXPECT_TRUE(s.Key(KeyCode::Mouse1));
    ASSERT_EQ(s.touches().size(), 1u);
    EXPECT_EQ(s.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(s.touches()[0].deltaPosition, Vector2(10, -10));

    raw.BeginPoll();
    raw.keys.push_back({KeyCode::Space, 44, false, false});
    // The held flag is a level and not an event, so it is cleared by hand next to the release.
    raw.mouseHeld[1] = false;
    raw.mouseReleased[1] = true;
    raw.touches.push_back({7, {115, 185}, {5, -5}, TouchPhase::Ended, 1.0f});
    s.BeginFrame();
    ApplyRawInput(raw, s);
    EXPECT_TRUE(s.KeyUp(KeyCode::Space));
    EXPECT_TRUE(s.KeyUp(KeyCode::Mouse1));
    ASSERT_EQ(s.touches().size(), 1u);
    EXPECT_EQ(s.touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(s.touches()[0].position, Vector2(115, 185));
}

TEST(WindowInput, AnAccelerometerReadingMakesTheSensorAvailableAndNoneLeavesItAsItWas) {
    InputState s;
    RawInput raw;
    s.BeginFrame();
    ApplyRawInput(raw, s);
    EXPECT_FALSE(s.accelerometerAvailable()) << "a window without a sensor reports none";

    raw.accelerometer = true;
    raw.acceleration = {0.5f, -0.2f, -0.84f};
    s.BeginFrame();
    ApplyRawInput(raw, s);
    EXPECT_TRUE(s.accelerometerAvailable());
    EXPECT_EQ(s.acceleration(), Vector3(0.5f, -0.2f, -0.84f));

    // A poll without a new reading keeps the last one (sensors report slower than frames).
    raw.BeginPoll();
    raw.accelerometer = false;
    s.BeginFrame();
    ApplyRawInput(raw, s);
    EXPECT_TRUE(s.accelerometerAvailable());
    EXPECT_EQ(s.acceleration(), Vector3(0.5f, -0.2f, -0.84f));
}

}  // namespace
}  // namespace engine
