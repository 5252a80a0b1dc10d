/*
 * Queues gamepad input through a scripted backend, runs engine frames and checks what Input and
 * its pad report. Events go in either as JSON lines through Apply or by direct calls on the
 * script, and the input they carry is read back only after the next Frame, so each check depends
 * on how many frames ran since the last queued event. Every test builds its own world, so button
 * edges, stick positions and the in-use flag start afresh.
 */
#include "platform/input/input.h"
#include "platform/input/scripted_input_backend.h"
#include "platform/scene/engine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace platform {
namespace {

// The members initialise in declaration order and each later one is reached through an earlier
// one, so engine must stay first and input must precede script and pad. The constructor queues the
// connection but runs no frame: the test's first Frame takes it in along with whatever was queued
// after it.
struct PadWorld {
    Engine engine;
    Input& input = engine.Service<Input>();
    ScriptedInputBackend& script = *input.scripted();
    const Gamepad& pad = input.pad();
    PadWorld() { Line(R"({"pad": "connect"})"); }
    void Frame() { engine.Frame(0.02); }
    // Returns an empty string when the line was accepted and the problem otherwise. Text that is
    // not JSON at all throws from parse instead.
    std::string Line(const char* text) { return script.Apply(nlohmann::json::parse(text)); }
};

TEST(Gamepad, APressReadsDownForOneFrameAndAHoldLastsUntilLetGo) {
    PadWorld w;
    EXPECT_EQ(w.Line(R"({"pad": {"press": "A", "hold": "LB", "down": true}})"), "");
    w.Frame();
    EXPECT_TRUE(w.pad.GetButtonDown(PadButton::A));
    EXPECT_TRUE(w.pad.GetButton(PadButton::A));
    EXPECT_TRUE(w.pad.GetButtonDown(PadButton::LeftShoulder));
    // Nothing is queued before this frame: the press has to let go by itself while the hold stays.
    w.Frame();
    EXPECT_FALSE(w.pad.GetButton(PadButton::A));
    EXPECT_TRUE(w.pad.GetButtonUp(PadButton::A));
    EXPECT_TRUE(w.pad.GetButton(PadButton::LeftShoulder));
    EXPECT_FALSE(w.pad.GetButtonDown(PadButton::LeftShoulder));
    w.Line(R"({"pad": {"hold": "LB", "down": false}})");
    w.Frame();
    EXPECT_TRUE(w.pad.GetButtonUp(PadButton::LeftShoulder));
    EXPECT_FALSE(w.pad.GetButton(PadButton::LeftShoulder));
}

TEST(Gamepad, ATriggerIsPressedPastHalfWayAndLetGoOnlyWellBelowIt) {
    PadWorld w;
    // The steps depend on their order. 0.35 reads held because it follows 0.6, while the higher
    // 0.45 reads released because it follows 0.2.
    struct Step {
        float value;
        bool held;
    };
    // Up past the press point, back between the two points (still held), below the release point.
    for (const Step s : {Step{0.4f, false}, Step{0.6f, true}, Step{0.35f, true}, Step{0.2f, false},
                         Step{0.45f, false}, Step{1.0f, true}}) {
        w.script.MovePadAxis(PadAxis::RightTrigger, s.value);
        w.Frame();
        EXPECT_EQ(w.pad.GetButton(PadButton::RightTrigger), s.held) << "at " << s.value;
        EXPECT_FLOAT_EQ(w.pad.rightTrigger(), s.value);
    }
}

TEST(Gamepad, SticksLoseTheirDeadZoneAndKeepTheirDirection) {
    PadWorld w;
    struct Case {
        Vector2 raw;
        Vector2 read;
    };
    // The rows fit a round dead zone of 0.2 with the rest stretched to full range: 0.6 gives (0.6
    // - 0.2) / 0.8 = 0.5. The last row also has length 0.6, so it shrinks to length 0.5 along the
    // same direction, and (1, 1) is capped at length 1.
    for (const Case c : {Case{{0.15f, 0.1f}, {0, 0}}, Case{{0.6f, 0}, {0.5f, 0}}, Case{{0, -1}, {0, -1}},
                         Case{{1, 1}, {0.70711f, 0.70711f}}, Case{{-0.36f, 0.48f}, {-0.3f, 0.4f}}}) {
        w.script.MovePadAxis(PadAxis::RightX, c.raw.x);
        w.script.MovePadAxis(PadAxis::RightY, c.raw.y);
        w.Frame();
        EXPECT_NEAR(w.pad.rightStick().x, c.read.x, 1e-4f) << c.raw.x << ", " << c.raw.y;
        EXPECT_NEAR(w.pad.rightStick().y, c.read.y, 1e-4f) << c.raw.x << ", " << c.raw.y;
    }
}

TEST(Gamepad, ThePadIsInUseFromAPressOrAFirmPushUntilTheNextTouch) {
    PadWorld w;
    w.Frame();
    EXPECT_FALSE(w.input.padInUse()) << "plugging in alone is not playing";
    w.Line(R"({"pad": {"left": [0.3, 0]}})");
    w.Frame();
    EXPECT_FALSE(w.input.padInUse()) << "a drifting stick is not playing";
    w.Line(R"({"pad": {"left": [0, 0.9]}})");
    w.Frame();
    EXPECT_TRUE(w.input.padInUse());
    // The left stick is still pushed to 0.9 here, so the touch has to win over a push that has not
    // ended.
    w.script.Touch(0, TouchPhase::Began, {100, 100});
    w.Frame();
    EXPECT_FALSE(w.input.padInUse());
    w.Line(R"({"pad": {"press": "X"}})");
    w.Frame();
    EXPECT_TRUE(w.input.padInUse());
}

TEST(Gamepad, ThePadsLeftStickDrivesTheThumbstickWhenTheKeysDoNot) {
    PadWorld w;
    w.Line(R"({"pad": {"left": [0, 1]}})");
    w.Frame();
    EXPECT_EQ(w.input.stick(), Vector2(0, 1));
    // The pad's stick is still fully up, so (1, 0) shows that the keys replace it rather than
    // blend with it.
    w.script.HoldKey(Key::D, true);
    w.Frame();
    EXPECT_EQ(w.input.stick(), Vector2(1, 0));
}

TEST(Gamepad, APadPulledOutMidPressLetsGoOfEverythingOnce) {
    PadWorld w;
    w.Line(R"({"pad": {"hold": "A", "down": true, "rt": 1, "left": [0, 1]}})");
    w.Frame();
    ASSERT_TRUE(w.input.padInUse());
    w.Line(R"({"pad": "disconnect"})");
    w.Frame();
    EXPECT_FALSE(w.pad.connected());
    EXPECT_FALSE(w.input.padInUse());
    // The trigger was moved as an axis, yet it must report a button release as well.
    for (PadButton b : {PadButton::A, PadButton::RightTrigger}) {
        EXPECT_TRUE(w.pad.GetButtonUp(b)) << PadButtonName(b);
        EXPECT_FALSE(w.pad.GetButton(b)) << PadButtonName(b);
    }
    EXPECT_EQ(w.pad.rightTrigger(), 0);
    EXPECT_EQ(w.input.stick(), Vector2(0, 0));
    w.Frame();
    EXPECT_FALSE(w.pad.GetButtonUp(PadButton::A));
    // Plugged in again, it starts clean.
    w.Line(R"({"pad": "connect"})");
    w.Frame();
    EXPECT_TRUE(w.pad.connected());
    EXPECT_FALSE(w.pad.GetButton(PadButton::A));
}

TEST(Gamepad, BadPadLinesAreRefusedAndQueueNothing) {
    PadWorld w;
    struct Case {
        const char* line;
        const char* problem;
    };
    // The second row pairs a valid press with a bad stick. The frames after the loop then show
    // that a line is refused whole, not applied up to its first bad field.
    for (const Case c : {
             Case{R"({"pad": {"press": "Z"}})", "pad.press: expected a button name"},
             Case{R"({"pad": {"press": "A", "left": [1]}})", "pad.left: expected [x, y]"},
             Case{R"({"pad": {"hold": "A"}})", "pad.hold: expected \"down\""},
             Case{R"({"pad": {"rt": "full"}})", "pad.rt: expected a number"},
             Case{R"({"pad": {"jump": true}})", "pad: unknown field \"jump\""},
             Case{R"({"pad": 3})", "pad: expected \"connect\""},
         }) {
        const std::string problem = w.Line(c.line);
        // rfind with position 0 can only match at the start, so this checks that the message
        // begins with the expected text.
        EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << c.line << " -> " << problem;
    }
    w.Frame();
    w.Frame();
    EXPECT_FALSE(w.pad.GetButton(PadButton::A));
    EXPECT_FALSE(w.input.padInUse());
    w.Line(R"({"pad": "disconnect"})");
    // No frame has run since the disconnect was queued, so the refusal must come from Apply
    // itself.
    EXPECT_NE(w.Line(R"({"pad": {"press": "A"}})"), "") << "no pad to press";
}

}  // namespace
}  // namespace platform
