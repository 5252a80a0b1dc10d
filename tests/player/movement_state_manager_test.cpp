/*
 * Drives a complete PlayerWorld with stick values, keys and bus events, steps it in 0.02 s frames,
 * and reads back the movement machine's state, speed, velocity and animator flags. Input is set
 * first and takes effect only when a frame runs, while a bus event changes the state inside the
 * raise itself. The parameterised suites walk the thresholds for leaving idle, the choice of
 * speed, the landing and the player built with a part left out. The single tests cover what
 * depends on order over several frames: late speed, hidden controls, gravity, jump requests and
 * death.
 */
#include "platform/log/log_capture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/thumbstick.h"
#include "player/player_world.h"

#include <gtest/gtest.h>

namespace game::player_test {
namespace {

// Compares the current state's address with the four state objects the machine holds, so the
// answer depends on identity and not on a label. "none" covers a null state, as before the first
// frame, and a pointer to anything else.
const char* StateName(PlayerWorld& w) {
    BaseState* s = w.movement->currentState();
    if (s == w.movement->Idle.get()) return "idle";
    if (s == w.movement->Walk.get()) return "walk";
    if (s == w.movement->Run.get()) return "run";
    if (s == w.movement->Jump.get()) return "jump";
    return "none";
}

// Frames until the jump is over (or a second and a half has gone).
void LandJump(PlayerWorld& w) {
    // The bound is 150 frames of 0.02 s, 3 s of game time. A jump that never ends therefore leaves
    // the loop, and the caller's next state check fails instead of the test hanging.
    for (int i = 0; i < 150 && w.movement->currentState() == w.movement->Jump.get(); ++i) w.Frames();
}

// One stick position and what a single frame from idle must make of it; the stick values are
// passed on unchanged to PlayerWorld::Stick.
struct FromIdle {
    float h, v;
    const char* state;
    bool moving;
};
void PrintTo(const FromIdle& c, std::ostream* os) {
    *os << "stick (" << c.h << ", " << c.v << ")";
}

class MovementFromIdle : public ::testing::TestWithParam<FromIdle> {};

// Each case gets a fresh world, so the machine starts from idle and no earlier state can colour
// the result. The "Moving" flag is checked beside the state because entering walk or run has to
// reach the animator in that same frame.
TEST_P(MovementFromIdle, SignedStickThresholdsPickTheState) {
    const FromIdle c = GetParam();
    PlayerWorld w;
    w.Stick(c.h, c.v);
    w.Frames(1);  // the first frame reads the stick and steps idle
    EXPECT_STREQ(StateName(w), c.state) << "stick " << c.h << ", " << c.v;
    EXPECT_EQ(w.animator->GetBool("Moving"), c.moving);
}

INSTANTIATE_TEST_SUITE_P(Thresholds, MovementFromIdle,
                         ::testing::Values(FromIdle{-1, 0, "idle", false}, FromIdle{0, -1, "idle", false},
                                           FromIdle{0.1f, 0, "idle", false}, FromIdle{0.11f, 0, "walk", true},
                                           FromIdle{0.3f, 0, "walk", true}, FromIdle{0, 0.3f, "walk", true},
                                           FromIdle{0.31f, 0, "run", true}, FromIdle{0, 0.31f, "run", true}));

// Leaving run and leaving idle use different limits. Run survives 0.51 and drops to walk at 0.5,
// although 0.5 from idle would give run. Once walking, a full stick does not bring run back; the
// player has to pass through idle first, which 0.05 does here.
TEST(Movement, RunEasesToWalkAtHalfStickAndWalkNeverRuns) {
    PlayerWorld w;
    w.Stick(0, 1);
    w.Frames(2);
    EXPECT_STREQ(StateName(w), "run");
    w.Stick(0, 0.51f);
    w.Frames(2);
    EXPECT_STREQ(StateName(w), "run");
    w.Stick(0, 0.5f);
    w.Frames(2);
    EXPECT_STREQ(StateName(w), "walk");
    w.Stick(0, 1);
    w.Frames(5);
    EXPECT_STREQ(StateName(w), "walk");
    w.Stick(0, 0.05f);
    w.Frames(2);
    EXPECT_STREQ(StateName(w), "idle");
}

// A frame moves the player with the speed left by the frame before and then picks the new one.
// With a full stick, frame 1 leaves z at 0 and sets speed 4, and frame 2 moves 4 x 0.02 = 0.08.
// Reversing that order would shift each position below by one frame.
TEST(Movement, SpeedAppliesOneFrameLateAndTheFirstFrameMovesNothing) {
    PlayerWorld w;
    w.Stick(0, 1);
    w.Frames(1);
    EXPECT_FLOAT_EQ(w.player->transform().position().z, 0);
    EXPECT_FLOAT_EQ(w.movement->speed, 4);
    w.Frames(1);
    EXPECT_NEAR(w.player->transform().position().z, 4 * 0.02f, 1e-4f);
    // Half the stick: this frame still moves at the old speed.
    w.Stick(0, 0.5f);
    // The stick is already at 0.5, yet this step still adds 0.08, giving 0.16.
    w.Frames(1);
    EXPECT_NEAR(w.player->transform().position().z, 2 * 4 * 0.02f, 1e-4f);
    // Now the walking speed of 2 counts: 0.16 + 2 x 0.02 = 0.20.
    w.Frames(1);
    EXPECT_NEAR(w.player->transform().position().z, 2 * 4 * 0.02f + 2 * 0.02f, 1e-4f);
}

struct SpeedCase {
    float v;
    bool aiming;
    float speed;
};
void PrintTo(const SpeedCase& c, std::ostream* os) {
    *os << "stick forward " << c.v << (c.aiming ? ", aiming" : "");
}

class MovementSpeedChoice : public ::testing::TestWithParam<SpeedCase> {};

// Backward is tested before aiming, so a stick at -1 gives 2 whether or not the player aims.
// Aiming replaces the forward speed 4 by 1.5, the aimMoveSpeed that PlayerWorld sets.
TEST_P(MovementSpeedChoice, BackwardBeatsAiming) {
    const SpeedCase c = GetParam();
    PlayerWorld w;
    w.Frames(1);
    if (c.aiming) w.bus->OnAim.Raise();
    w.Stick(0, c.v);
    w.Frames(1);
    EXPECT_FLOAT_EQ(w.movement->currentMoveSpeed, c.speed);
}

// The last case holds the stick still: the aiming speed is chosen even when there is no movement
// to apply it to.
INSTANTIATE_TEST_SUITE_P(Speeds, MovementSpeedChoice,
                         ::testing::Values(SpeedCase{1, false, 4}, SpeedCase{1, true, 1.5f},
                                           SpeedCase{-1, true, 2}, SpeedCase{-1, false, 2},
                                           SpeedCase{0, true, 1.5f}));

// A play screen hides its on-foot controls while the player must stand (a mission's cut-away); the desktop
// keys stand in for those controls, so they must not walk or jump the player meanwhile.
TEST(Movement, HiddenOnFootControlsTakeTheKeysToo) {
    PlayerWorld w;
    auto canvas = std::make_unique<GameObject>("Canvas");
    canvas->AddComponent<platform::Canvas>();
    canvas->AddComponent<platform::RectTransform>();
    // The reference stays good after the canvas is moved into the engine below, because the move
    // hands over the owning pointer and leaves the objects where they are.
    GameObject& controls = canvas->AddChild(std::make_unique<GameObject>("TPS Controls"));
    controls.AddComponent<platform::RectTransform>();
    auto stick = std::make_unique<GameObject>("Thumbstick");
    stick->AddComponent<platform::RectTransform>().sizeDelta = Vector2(300, 300);
    stick->AddComponent<platform::Thumbstick>();
    controls.AddChild(std::move(stick));
    w.engine.AddRoot(std::move(canvas));
    w.Frames(2);

    // W stays held from here until the end of the test. Walking therefore stops and resumes
    // through the visibility of the controls alone, with no new key press.
    w.input().HoldKey(platform::Key::W, true);
    w.Frames(5);
    const float walked = w.player->transform().position().z;
    EXPECT_GT(walked, 0.2f);  // shown, the stick takes the key

    controls.SetActive(false);
    // The resting position is read only after these frames; read at once, it would miss the step
    // still owed from the last speed and the comparison below would fail.
    w.Frames(5);  // the last frame's speed runs out in one frame
    const Vector3 held = w.player->transform().position();
    w.Frames(10);
    w.input().PressKey(platform::Key::Space);
    w.Frames(1);
    EXPECT_STREQ(StateName(w), "idle");
    // These frames give a wrongly accepted Space time to lift the player; the y check would then
    // show it even if the state had looked idle one frame after the press.
    w.Frames(10);
    EXPECT_NEAR(w.player->transform().position().z, held.z, 1e-4f);
    EXPECT_NEAR(w.player->transform().position().y, held.y, 1e-4f);

    controls.SetActive(true);
    w.Frames(5);
    EXPECT_GT(w.player->transform().position().z, held.z + 0.2f);
    w.input().HoldKey(platform::Key::W, false);
}

// In the air each frame adds -9.81 x 0.02 = -0.1962, so three frames give about -0.589. On the
// ground a fast fall of -7 is cut to -2, while 0 and upward speeds are left alone. The last part
// matters for take-off: clamping an upward speed while the probe still touches would cancel the
// jump.
TEST(Movement, GravityAcceleratesInTheAirAndTheGroundPressesAtMinusTwo) {
    PlayerWorld air({}, /*groundUnder=*/false);
    air.Frames(3);
    EXPECT_NEAR(air.movement->velocity.y, 3 * -9.81f * 0.02f, 1e-4f);
    EXPECT_TRUE(air.animator->GetBool("Falling"));

    PlayerWorld w;
    w.Frames(2);
    EXPECT_FLOAT_EQ(w.movement->velocity.y, 0);  // nothing pulls it below zero while grounded
    EXPECT_FALSE(w.animator->GetBool("Falling"));
    w.movement->velocity.y = -7;
    w.Frames(1);
    EXPECT_FLOAT_EQ(w.movement->velocity.y, -2);
    // A fresh upward speed is not eaten while the probe still touches the ground.
    w.movement->velocity.y = 3;
    w.Frames(1);
    EXPECT_FLOAT_EQ(w.movement->velocity.y, 3);
}

// The stick held through a jump and the state it must land in.
struct Landing {
    float h, v;
    const char* state;
};
void PrintTo(const Landing& c, std::ostream* os) {
    *os << "landing with stick (" << c.h << ", " << c.v << ")";
}

class MovementJump : public ::testing::TestWithParam<Landing> {};

// Entering the jump state does not lift the player by itself. The upward speed arrives some frames
// later from an event in the animation clip, so the test first waits for the launch and then
// follows the flight.
TEST_P(MovementJump, TheClipEventsLaunchAndTheLandingPicksIdleOrWalk) {
    const Landing c = GetParam();
    PlayerWorld w;
    w.Frames(2);
    // Starting from -2 fixes the take-off speed: a push of 10 gives 8. One frame of gravity takes
    // off 0.1962 and leaves 7.8038, just inside the tolerance of 0.2 used below.
    w.movement->velocity.y = -2;  // as after any landing
    w.input().PressKey(platform::Key::Space);
    w.Frames(1);
    ASSERT_STREQ(StateName(w), "jump");
    w.Stick(c.h, c.v);
    float highest = 0;
    bool launched = false;
    // Ten frames are 0.2 s, the longest the clip may take to deliver its launch event.
    for (int i = 0; i < 10 && !launched; ++i) {
        w.Frames(1);
        launched = w.movement->velocity.y > 0;
    }
    ASSERT_TRUE(launched) << "JumpForce never arrived";
    // Take-off is jumpForce on top of the ground press (minus this frame's gravity, if airborne already).
    EXPECT_NEAR(w.movement->velocity.y, 8, 0.2f);
    for (int i = 0; i < 150 && w.movement->currentState() == w.movement->Jump.get(); ++i) {
        w.Frames(1);
        highest = std::max(highest, w.player->transform().position().y);
    }
    // A take-off at about 8 rises to roughly 8 x 8 / (2 x 9.81) = 3.26, so 2.5 leaves room for
    // stepping in frames but not for a much weaker push.
    EXPECT_GT(highest, 2.5f);
    EXPECT_STREQ(StateName(w), c.state);
    EXPECT_FALSE(w.movement->jumped);
}

INSTANTIATE_TEST_SUITE_P(Landings, MovementJump,
                         ::testing::Values(Landing{0, 0, "idle"}, Landing{0.05f, 0, "walk"},
                                           Landing{0, -0.01f, "walk"}, Landing{0, 1, "walk"}));

// A stick of 0.2 alone would end this frame in walk. The jump has to win within the same frame,
// and "Moving" must be false again, or the animator would carry the walk flag into the jump.
TEST(Movement, SpaceInTheFrameOfAnIdleToWalkChangeStillJumps) {
    PlayerWorld w;
    w.Frames(1);
    w.Stick(0.2f, 0);
    w.input().PressKey(platform::Key::Space);
    w.Frames(1);
    EXPECT_STREQ(StateName(w), "jump");
    EXPECT_FALSE(w.animator->GetBool("Moving"));  // walk was entered and left again
}

// The machine gives up its OnJump subscription while it jumps and takes it back on landing, so the
// listener count goes from 1 to 0 and back to 1. A second request in the air finds no listener and
// cannot restart the jump.
TEST(Movement, AJumpRequestWhileJumpingReachesNoOne) {
    PlayerWorld w;
    w.Frames(1);
    w.bus->OnJump.Raise();
    EXPECT_STREQ(StateName(w), "jump");
    EXPECT_EQ(w.bus->OnJump.listenerCount(), 0u);
    w.bus->OnJump.Raise();
    EXPECT_STREQ(StateName(w), "jump");
    LandJump(w);
    EXPECT_STREQ(StateName(w), "idle");
    EXPECT_EQ(w.bus->OnJump.listenerCount(), 1u);
}

// After death the frames no longer read the stick or step the state, so hzInput stays 0 and idle
// remains. The OnJump listener is still attached and switches the state directly. With nothing
// stepping the machine, that jump neither lifts off nor ends, even after 100 frames.
TEST(Movement, DeathFreezesTheMachineButItsListenerStillAnswers) {
    PlayerWorld w;
    w.Frames(1);
    w.health->TakeDamage(1000);
    w.Stick(0, 1);
    w.Frames(5);
    EXPECT_STREQ(StateName(w), "idle");
    EXPECT_FLOAT_EQ(w.player->transform().position().z, 0);
    EXPECT_FLOAT_EQ(w.movement->hzInput, 0);
    w.bus->OnJump.Raise();
    EXPECT_STREQ(StateName(w), "jump");
    EXPECT_TRUE(w.animator->GetBool("Jump"));
    w.Frames(100);
    EXPECT_STREQ(StateName(w), "jump");
    EXPECT_FLOAT_EQ(w.player->transform().position().y, 0);
}

// A player built without one component, and the text that the log must contain for it.
struct Missing {
    PlayerParts parts;
    const char* reported;
};
void PrintTo(const Missing& c, std::ostream* os) {
    *os << "missing " << c.reported;
}

class IncompletePlayer : public ::testing::TestWithParam<Missing> {};

// Twenty-five frames and two bus events give a repeated report many chances to appear, so a count
// of one means the fault is reported once and not per frame. The player must not move either,
// although the stick is held fully forward.
TEST_P(IncompletePlayer, IsReportedOnceByNameAndStaysInert) {
    // The capture is shared by the tests in this process, so it is emptied before the world is
    // built. Entries from an earlier case would otherwise add to the count.
    platform::LogCapture::Get().Clear();
    PlayerWorld w(GetParam().parts);
    w.Stick(0, 1);
    w.Frames(20);
    w.bus->OnJump.Raise();
    w.bus->OnAim.Raise();
    w.Frames(5);
    EXPECT_EQ(platform::LogCapture::Get().Count(GetParam().reported), 1u);
    EXPECT_TRUE(platform::LogCapture::Get().Contains("Player"));
    EXPECT_NEAR(w.player->transform().position().z, 0, 1e-4f);
}

// Each designated initializer switches one part off; the others keep their default of true.
INSTANTIATE_TEST_SUITE_P(Collaborators, IncompletePlayer,
                         ::testing::Values(Missing{{.mover = false}, "CharacterController"},
                                           Missing{{.animator = false}, "Animator"},
                                           Missing{{.followCamera = false}, "FollowCamera"}));

}  // namespace
}  // namespace game::player_test
