#include "player/player_world.h"

#include <gtest/gtest.h>

namespace game::player_test {
namespace {

using platform::TouchPhase;

struct AimWorld : PlayerWorld {
    AimWorld() { Frames(1); }
    void Touch(int id, TouchPhase phase, float x, float y) {
        input().Touch(id, phase, {x, y});
        Frames(1);
    }
};

struct BeginAt {
    float x;
    bool tracked;
};
void PrintTo(const BeginAt& c, std::ostream* os) {
    *os << "touch begins at x " << c.x;
}

class LookTouchStart : public ::testing::TestWithParam<BeginAt> {};

TEST_P(LookTouchStart, OnlyTouchesRightOfTheMiddleColumnSteer) {
    AimWorld w;
    w.Touch(1, TouchPhase::Began, GetParam().x, 500);
    EXPECT_EQ(w.aim->activeTouchId, GetParam().tracked ? 1 : -1);
    w.Touch(1, TouchPhase::Moved, GetParam().x + 30, 500);
    EXPECT_FLOAT_EQ(w.aim->xAxis, GetParam().tracked ? 30 : 0);
}

// 1920 wide: the middle column is x = 960.
INSTANTIATE_TEST_SUITE_P(Columns, LookTouchStart,
                         ::testing::Values(BeginAt{100, false}, BeginAt{959, false}, BeginAt{960, false},
                                           BeginAt{961, true}, BeginAt{1900, true}));

TEST(AimLook, ASecondRightTouchIsIgnoredUntilTheFirstEnds) {
    AimWorld w;
    w.Touch(1, TouchPhase::Began, 1200, 500);
    w.Touch(2, TouchPhase::Began, 1500, 500);
    w.Touch(2, TouchPhase::Moved, 1600, 500);
    EXPECT_EQ(w.aim->activeTouchId, 1);
    EXPECT_FLOAT_EQ(w.aim->xAxis, 0);
    // Resting changes nothing but stays tracked.
    w.Frames(3);
    EXPECT_EQ(w.aim->activeTouchId, 1);
    w.Touch(1, TouchPhase::Ended, 1200, 500);
    EXPECT_EQ(w.aim->activeTouchId, -1);
    // The second finger began long ago: it never takes over.
    w.Touch(2, TouchPhase::Moved, 1700, 500);
    EXPECT_EQ(w.aim->activeTouchId, -1);
    EXPECT_FLOAT_EQ(w.aim->xAxis, 0);
}

TEST(AimLook, PitchStopsAtExactlyMaxYAndYawHasNoLimit) {
    AimWorld w;
    w.Touch(1, TouchPhase::Began, 1000, 500);
    w.Touch(1, TouchPhase::Moved, 1000, 100);  // swipe down: look down
    EXPECT_FLOAT_EQ(w.aim->yAxis, 60);
    w.Touch(1, TouchPhase::Moved, 1000, 1000);  // swipe up: look up
    EXPECT_FLOAT_EQ(w.aim->yAxis, -60);
    w.Touch(1, TouchPhase::Moved, 1900, 1000);
    w.Touch(1, TouchPhase::Ended, 1900, 1000);
    w.Touch(2, TouchPhase::Began, 1000, 500);
    w.Touch(2, TouchPhase::Moved, 1900, 500);
    EXPECT_FLOAT_EQ(w.aim->xAxis, 1800);
}

TEST(AimLook, ThePlayersSensitivityAndInvertShapeTheSwipe) {
    AimWorld w;
    w.aim->look.touchSensitivity = 2;
    w.aim->look.invertY = true;
    w.Touch(1, TouchPhase::Began, 1000, 500);
    w.Touch(1, TouchPhase::Moved, 1010, 520);  // right and up: turn right, and inverted, look down
    EXPECT_FLOAT_EQ(w.aim->xAxis, 20);
    EXPECT_FLOAT_EQ(w.aim->yAxis, 40);
    w.Touch(1, TouchPhase::Moved, 1010, 200);  // the pitch limit holds whatever the sensitivity
    EXPECT_FLOAT_EQ(w.aim->yAxis, -60);
}

// The pad's look stick turns at padLookSpeed degrees per second at full push, scaled by the pad's own
// sensitivity (not the touch one) and flipped in pitch by the same invert switch.
TEST(AimLook, ThePadStickTurnsByItsSensitivityAndTheInvertSwitch) {
    struct Case {
        float padSensitivity;
        float touchSensitivity;
        bool invert;
        Vector2 stick;
        Vector2 turn;  // yaw, pitch after 0.5 s
    };
    // 150 degrees per second: 75 in half a second at full push.
    for (const Case c : {Case{1, 1, false, {1, 0}, {75, 0}}, Case{1, 3, false, {0, 1}, {0, -60}},
                         Case{2, 1, false, {-0.6f, 0}, {-75, 0}}, Case{0.5f, 1, true, {0, 1}, {0, 37.5f}},
                         Case{1, 1, false, {0.1f, 0.1f}, {0, 0}}}) {
        AimWorld w;
        w.aim->look.padSensitivity = c.padSensitivity;
        w.aim->look.touchSensitivity = c.touchSensitivity;
        w.aim->look.invertY = c.invert;
        platform::ScriptedInputBackend& script = w.input();
        script.ConnectPad(true);
        script.MovePadAxis(platform::PadAxis::RightX, c.stick.x);
        script.MovePadAxis(platform::PadAxis::RightY, c.stick.y);
        w.Frames(25);
        EXPECT_NEAR(w.aim->xAxis, c.turn.x, 1e-3f) << "sensitivity " << c.padSensitivity;
        // Up looks up (a lower pitch), as far as the pitch limit.
        EXPECT_NEAR(w.aim->yAxis, c.turn.y, 1e-3f) << "sensitivity " << c.padSensitivity;
    }
}

TEST(AimLook, BodyYawBelongsToXAxisAfterTheFrameAndThePivotPitchToYAxis) {
    AimWorld w;
    w.aim->xAxis = 30;
    w.aim->yAxis = -20;
    // Another part (a level start marker, leaving a car) turns the player.
    w.player->transform().SetEulerAngles({0, 135, 0});
    w.Frames(1);
    EXPECT_NEAR(w.player->transform().eulerAngles().y, 30, 1e-3f);
    EXPECT_NEAR(platform::WrapDegrees180(w.pivot->transform().localEulerAngles().x), -20, 1e-3f);
    // The view freezes on the last look while dead: rotations are still written, input no longer read.
    w.health->TakeDamage(1000);
    w.player->transform().SetEulerAngles({0, 200, 0});
    w.Touch(1, TouchPhase::Began, 1000, 500);
    w.Touch(1, TouchPhase::Moved, 1200, 500);
    EXPECT_FLOAT_EQ(w.aim->xAxis, 30);
    EXPECT_NEAR(w.player->transform().eulerAngles().y, 30, 1e-3f);
}

TEST(AimZoom, TheAimButtonEasesTheFieldOfViewAndBackToTheFirstFrameValue) {
    AimWorld w;
    EXPECT_FLOAT_EQ(w.aim->hipFov, 55);
    w.bus->OnAim.Raise();
    EXPECT_TRUE(w.aim->isAiming);
    w.Frames(1);
    EXPECT_NEAR(w.vCam->fieldOfView, 55 + (40 - 55) * 0.2f, 1e-4f);  // t = 10 x 0.02
    EXPECT_TRUE(w.animator->GetBool("Aiming"));
    w.Frames(100);
    EXPECT_NEAR(w.vCam->fieldOfView, 40, 1e-3f);
    w.bus->OnHip.Raise();
    EXPECT_FALSE(w.aim->isAiming);
    w.Frames(100);
    EXPECT_NEAR(w.vCam->fieldOfView, 55, 1e-3f);
    EXPECT_FALSE(w.animator->GetBool("Aiming"));
}

TEST(AimPoint, EasesTowardTheHitAndStaysPutWhenTheRayHitsNothing) {
    AimWorld w;
    // A wall straight ahead of the camera rig, on the aim mask; its face is at z = 19.5.
    platform::GameObject& wall = w.Box("Wall", {0, 0, 20}, {200, 200, 1}, "Default");
    w.aim->aimMask = platform::Layers::GetMask("Default");
    platform::GameObject& point = w.engine.CreateGameObject("Aim Point");
    w.aim->aimPos = platform::Ref<platform::GameObject>(&point);
    w.Frames(1);
    EXPECT_NEAR(point.transform().position().z, 19.5f * 0.4f, 1e-3f);  // t = 20 x 0.02
    w.Frames(1);
    EXPECT_NEAR(point.transform().position().z, 19.5f * 0.4f + 19.5f * 0.6f * 0.4f, 1e-3f);
    wall.SetActive(false);
    const platform::Vector3 before = point.transform().position();
    w.Frames(5);
    EXPECT_EQ(point.transform().position(), before);
}

}  // namespace
}  // namespace game::player_test
