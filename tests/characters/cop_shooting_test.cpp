// An alarmed officer's chasing and giving up, over whole runs of frames (the shots themselves are in
// armed_shooting_test.cpp, shared with the mission enemies).
#include "support/cop_world.h"

#include <gtest/gtest.h>

#include <vector>

namespace game::test {
namespace {

using platform::Vector3;

// The walk through the states takes one switch per step. The alarm turns idle into shooting, 100 m
// is beyond the chaseRadius of 30, and then beyond the leaveAloneRadius of 60.
TEST(CopShooting, APlayerFarAwayIsChasedOneStepLaterAndGivenUpTheStepAfter) {
    CopWorld w;
    CopStateManager& cop = w.Officer("Officer", {.chaseRadius = 30, .leaveAloneRadius = 60});
    w.playerObject().transform().SetPosition({0, 0, 100});
    w.Step();
    CopWorld::Alarm(cop);
    std::vector<std::string> states;
    for (int i = 0; i < 3; ++i) {
        w.Step();
        states.push_back(CopWorld::StateName(cop));
    }
    EXPECT_EQ(states, (std::vector<std::string>{"Shoot", "Chase", "Idle"}));
    // Giving up has to lower the alert, because a raised alert would send the idle officer
    // straight back to shooting.
    EXPECT_FALSE(CopWorld::Alert(cop));
    EXPECT_FLOAT_EQ(w.player->health, 100) << "no shot had come due";
    // Back on its round after the idle time.
    w.Step(200);
    EXPECT_EQ(CopWorld::StateName(cop), "Patrol");
}

// The player at 20 m is outside both radii, so the two steps after the alarm go to Shoot and on to
// Chase.
TEST(CopShooting, AChasedPlayerComingBackWithinShootRadiusIsShotAgain) {
    CopWorld w;
    CopStateManager& cop = w.Officer("Officer", {.runSpeed = 6, .shootRadius = 10, .chaseRadius = 15});
    w.playerObject().transform().SetPosition({0, 0, 20});
    w.Step();
    CopWorld::Alarm(cop);
    w.Step(2);
    ASSERT_EQ(CopWorld::StateName(cop), "Chase");
    // It runs towards the standing player until it is inside 10 m, then stops and shoots.
    int frames = 0;
    // The frame limit ends the loop if the officer gets stuck. The run needs about 10 m at 6 m/s,
    // under 2 s, and 300 frames of 0.02 s are 6 s.
    while (CopWorld::StateName(cop) == "Chase" && frames < 300) {
        w.Step();
        ++frames;
    }
    EXPECT_EQ(CopWorld::StateName(cop), "Shoot");
    const Vector3 at = cop.gameObject().transform().position();
    EXPECT_LT(glm::distance(at, Vector3(0, 0, 20)), 10.5f);
    EXPECT_GT(at.z, 8) << "it ran at least 8 m";
    EXPECT_FALSE(CopWorld::Alert(cop)) << "leaving the chase lowered the alert";
    // The alert is already down here, so a hit within these 1.2 s shows that shooting, once
    // entered, does not need it.
    w.Step(60);
    EXPECT_LT(w.player->health, 100);
}

// Health runs 12, 7, 2, -3 and is not clamped at zero. With steps of 0.02 s, a delay of 0.31 s is
// first passed at step 16 (0.32 s). The overshoot is dropped at each shot, since carrying it over
// would bring the third one to step 47.
TEST(CopShooting, ThePlayerDyingStopsTheShootingAndTheOfficerPatrolsAgain) {
    CopWorld w;
    w.player->health = 12;
    CopStateManager& cop = w.Officer("Officer", {.damage = 5, .shootDelay = 0.31f, .idleTime = 1});
    w.playerObject().transform().SetPosition({0, 0, 6});
    w.Step();
    CopWorld::Alarm(cop);
    w.Step();
    const ArmedWorld::ShotLog log = w.RecordShots(48);  // shots at 16, 32 and 48: the third kills
    EXPECT_EQ(log.frames, (std::vector<int>{16, 32, 48}));
    EXPECT_TRUE(w.player->isDead);
    EXPECT_FLOAT_EQ(w.player->health, -3);
    EXPECT_EQ(CopWorld::StateName(cop), "Idle") << "in the frame step of the killing shot";
    EXPECT_FALSE(CopWorld::Alert(cop));
    // 60 steps are 1.2 s, just past the idleTime of 1 s.
    w.Step(60);
    EXPECT_EQ(CopWorld::StateName(cop), "Patrol");
    EXPECT_FLOAT_EQ(w.player->health, -3);
}

TEST(CopShooting, AnOfficerKilledWhilePatrollingStaysDeadAndNeverShoots) {
    CopWorld w;
    CopStateManager& cop = w.Officer("Officer", {.idleTime = 0});
    // The player stands within shootRadius, so an officer who put the alert before its own death
    // would start shooting.
    w.playerObject().transform().SetPosition({0, 0, 5});
    w.Step(20);
    ASSERT_EQ(CopWorld::StateName(cop), "Patrol");
    cop.health->TakeDamage(1000);
    ASSERT_TRUE(CopWorld::Alert(cop)) << "the hit raised the alert";
    std::vector<std::string> seen;
    for (int i = 0; i < 150; ++i) {
        w.Step();
        const std::string s = CopWorld::StateName(cop);
        // Only changes are recorded. A single "Death" therefore also proves that the first step
        // after the hit went there directly, without a frame of Shoot.
        if (seen.empty() || seen.back() != s) seen.push_back(s);
    }
    EXPECT_EQ(seen, std::vector<std::string>{"Death"});
    EXPECT_FALSE(CopWorld::Anim(cop).GetBool("Shoot"));
    EXPECT_FALSE(CopWorld::Agent(cop).enabled()) << "the ragdoll turned it off and nothing turned it on";
    EXPECT_FLOAT_EQ(w.player->health, 100);
}

TEST(CopShooting, AnInactivePlayerObjectIsStillMeasuredAndHurt) {
    struct Case {
        const char* name;
        Vector3 player;
        const char* after;  // the state three frame steps after the alarm
        bool hurt;          // within 1.2 s
    };
    // The default radii are 15 m for chaseRadius and 40 m for leaveAloneRadius, so 6, 30 and 80 m
    // fall into the three different bands.
    const Case cases[] = {
        {"near", {0, 0, 6}, "Shoot", true},
        {"beyond chaseRadius", {0, 0, 30}, "Chase", false},
        {"beyond leaveAloneRadius", {0, 0, 80}, "Idle", false},
    };
    for (const Case& c : cases) {
        CopWorld w;
        CopStateManager& cop = w.Officer("Officer");
        w.playerObject().transform().SetPosition(c.player);
        w.Step();
        w.playerObject().SetActive(false);  // the player got into a car here
        CopWorld::Alarm(cop);
        w.Step(3);
        EXPECT_EQ(CopWorld::StateName(cop), c.after) << c.name;
        // Together with the three steps above this makes 60, the 1.2 s that the hurt column speaks
        // of.
        w.Step(57);
        EXPECT_EQ(w.player->health < 100, c.hurt) << c.name;
        if (std::string(c.after) == "Chase") {
            EXPECT_NEAR(CopWorld::FlatDistance(CopWorld::Agent(cop).destination(), c.player), 0, 0.05f)
                << c.name;
        }
    }
}

}  // namespace
}  // namespace game::test
