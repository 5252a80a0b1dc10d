// The police officer's machine, one frame step at a time: every row of its state table, the distances it
// measures (3-D in the chase, horizontal while shooting) and the patrol's choice of point.
#include "support/cop_world.h"

#include "platform/log/log_capture.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

using platform::Vector3;

// Any name not matched above the last line gives Idle, so the from column of a row must be spelt
// exactly like the state.
BaseState& StateNamed(CopStateManager& cop, const std::string& name) {
    if (name == "Patrol") return *cop.Patrol;
    if (name == "Chase") return *cop.Chase;
    if (name == "Shoot") return *cop.Shoot;
    if (name == "Death") return *cop.Death;
    return *cop.Idle;
}

// A row forces one state, sets its conditions and takes a single step. That step can pass through
// more than one switch, so the expected state is where the chain ends, and the alert tells which
// states were left on the way.
TEST(CopStateTable, OneFrameStepFromEachStateUnderEachCondition) {
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        // Has no default, so each row must state it. It often tells two paths to the same state
        // apart: Death from Shoot keeps the alert, Death from Chase lowers it.
        bool alertAfter;
        // The default lies inside both shootRadius (10) and chaseRadius (15), so rows that are not
        // about distance cause no switch through it.
        Vector3 player{0, 0, 5};  // the officer stands at the origin
        bool alerted = false;
        float health = 100;
        bool playerDead = false;
        // 3 s cannot run out within the one step, while 0 ends the wait in that same step.
        float idleTime = 3;
        // The default points are 6 m to either side of the officer, too far to be reached in one
        // step.
        Vector3 point1{-6, 0, 0};
        Vector3 point2{6, 0, 0};
    };
    // Rows fill the fields in order, so a late field such as idleTime needs the earlier ones
    // written out. Distances sit close to each limit: (0, 8, 14.9) is 14.9 m horizontally but 16.9
    // m in 3-D and keeps the officer shooting, while (0, 10, 39) is 39 m horizontally but 40.3 m
    // in 3-D and ends the chase. In the two arrival rows the officer heads for the farther point2,
    // at 1.5 m or 2.1 m.
    const Case cases[] = {
        {"idle waits", "Idle", "Idle", false},
        {"idle time over", "Idle", "Patrol", false, {0, 0, 5}, false, 100, false, 0},
        {"idle alarmed", "Idle", "Shoot", true, {0, 0, 5}, true},
        {"idle at 0 health", "Idle", "Death", false, {0, 0, 5}, false, 0},
        {"idle at 0 health and alarmed: death ends the step", "Idle", "Death", true, {0, 0, 5}, true, 0},
        {"idle time over and alarmed: patrol, then shoot",
         "Idle",
         "Shoot",
         true,
         {0, 0, 5},
         true,
         100,
         false,
         0},
        {"patrol walks", "Patrol", "Patrol", false},
        {"patrol arrives (1.5 m)",
         "Patrol",
         "Idle",
         false,
         {0, 0, 5},
         false,
         100,
         false,
         3,
         {1, 0, 0},
         {-1.5f, 0, 0}},
        {"patrol not yet (2.1 m)",
         "Patrol",
         "Patrol",
         false,
         {0, 0, 5},
         false,
         100,
         false,
         3,
         {1, 0, 0},
         {0, 0, -2.1f}},
        {"patrol alarmed", "Patrol", "Shoot", true, {0, 0, 5}, true},
        {"patrol at 0 health and alarmed", "Patrol", "Death", true, {0, 0, 5}, true, 0},
        {"shoot within chaseRadius", "Shoot", "Shoot", true, {0, 0, 14.9f}, true},
        {"shoot beyond chaseRadius", "Shoot", "Chase", true, {0, 0, 15.1f}, true},
        {"shoot measures horizontally (17 m in 3-D)", "Shoot", "Shoot", true, {0, 8, 14.9f}, true},
        {"shoot sees the player dead", "Shoot", "Idle", false, {0, 0, 5}, true, 100, true},
        {"shoot: chase, then idle for a dead player", "Shoot", "Idle", false, {0, 0, 30}, true, 100, true},
        {"shoot at 0 health", "Shoot", "Death", true, {0, 0, 5}, true, 0},
        {"chase inside shootRadius lowers the alert", "Chase", "Shoot", false, {0, 0, 9.9f}, true},
        {"chase measures in 3-D (10.3 m)", "Chase", "Chase", true, {0, 5, 9}, true},
        {"chase between the radii", "Chase", "Chase", true, {0, 0, 39.9f}, true},
        {"chase beyond leaveAloneRadius", "Chase", "Idle", false, {0, 0, 40.1f}, true},
        {"chase beyond leaveAloneRadius in 3-D only", "Chase", "Idle", false, {0, 10, 39}, true},
        {"chase at 0 health (leaving the chase lowers the alert)",
         "Chase",
         "Death",
         false,
         {0, 0, 20},
         true,
         0},
        {"death is final", "Death", "Death", true, {0, 0, 5}, true},
    };
    for (const Case& c : cases) {
        CopWorld w;
        CopStateManager& cop = w.Officer("Officer", {.point1 = c.point1, .point2 = c.point2});
        w.playerObject().transform().SetPosition(c.player);
        w.Step();  // the first frame: idle
        ASSERT_EQ(CopWorld::StateName(cop), "Idle") << c.name;
        // Set only after the officer was seen idle, so a row with idleTime 0 cannot start its
        // patrol during the setup step.
        cop.idleTime = c.idleTime;
        cop.SwitchState(StateNamed(cop, c.from));
        // The alarm, the health and the player's death come after the forced switch, so that they
        // act only in the step being measured.
        if (c.alerted) CopWorld::Alarm(cop);
        cop.health->health = c.health;
        w.player->isDead = c.playerDead;
        w.Step();
        EXPECT_EQ(CopWorld::StateName(cop), c.to) << c.name;
        EXPECT_EQ(CopWorld::Alert(cop), c.alertAfter) << c.name;
        // Each living state holds exactly its own bool of the controller.
        const std::string to = c.to;
        platform::Animator& anim = CopWorld::Anim(cop);
        EXPECT_EQ(anim.GetBool("Idle"), to == "Idle") << c.name;
        EXPECT_EQ(anim.GetBool("Walk"), to == "Patrol") << c.name;
        EXPECT_EQ(anim.GetBool("Run"), to == "Chase") << c.name;
        // Idle, Walk and Run must be off after death too. The Shoot bool and the agent are left
        // unchecked for a dead officer.
        if (to != "Death") {
            EXPECT_EQ(anim.GetBool("Shoot"), to == "Shoot") << c.name;
            // Only the two states that move the officer may have the agent on.
            EXPECT_EQ(CopWorld::Agent(cop).enabled(), to == "Patrol" || to == "Chase") << c.name;
        }
    }
}

TEST(CopStateTable, SpeedsFollowTheState) {
    CopWorld w;
    CopStateManager& cop = w.Officer("Officer", {.walkSpeed = 1.25f, .runSpeed = 4.5f});
    // 25 m lies between shootRadius (10) and leaveAloneRadius (40), so the chase survives the step
    // below.
    w.playerObject().transform().SetPosition({0, 0, 25});
    w.Step();
    EXPECT_FLOAT_EQ(CopWorld::Agent(cop).speed, 1.25f) << "set on the first frame";
    cop.SwitchState(*cop.Chase);
    // No step lies between the switch and this check: the speed must change on entering the state,
    // not on its first update.
    EXPECT_FLOAT_EQ(CopWorld::Agent(cop).speed, 4.5f);
    w.Step();
    EXPECT_NEAR(CopWorld::FlatDistance(CopWorld::Agent(cop).destination(), Vector3(0, 0, 25)), 0, 0.05f)
        << "the chase heads for the player";
    cop.SwitchState(*cop.Patrol);
    EXPECT_FLOAT_EQ(CopWorld::Agent(cop).speed, 1.25f);
}

// Entering the patrol compares the distances to both points. At x = -0.5 they are 5.5 m and 6.5 m,
// so point 2 wins; at (0, 0, 3) both are 6.7 m and point 1 is taken.
TEST(CopStateTable, PatrolHeadsForTheFartherPointAndTheFirstOnATie) {
    struct Case {
        const char* name;
        Vector3 officer;  // relative to the post, between the points at x = -6 and x = 6
        int expected;     // 1 or 2
    };
    const Case cases[] = {
        {"tie", {0, 0, 0}, 1},
        {"tie off the line", {0, 0, 3}, 1},
        {"nearer point 1", {-0.5f, 0, 0}, 2},
        {"nearer point 2", {0.5f, 0, 0}, 1},
        {"at point 2", {6, 0, 0}, 1},
        {"at point 1", {-6, 0, 0}, 2},
    };
    for (const Case& c : cases) {
        CopWorld w;
        // The post is away from the origin so that local and world positions differ: point 1 is at
        // (4, 0, 4) in the world, and a choice made with local coordinates would show up in the
        // expectations.
        CopStateManager& cop = w.Officer("Officer", {.post = {10, 0, 4}, .officer = c.officer});
        w.playerObject().transform().SetPosition({50, 0, 50});
        w.Step();
        cop.SwitchState(*cop.Patrol);
        const Vector3 expected = Vector3(10, 0, 4) + (c.expected == 1 ? Vector3(-6, 0, 0) : Vector3(6, 0, 0));
        // The state holds the point exactly, while the agent's own destination is compared
        // horizontally with 5 cm of slack.
        EXPECT_EQ(cop.Patrol->destination, expected) << c.name;
        EXPECT_NEAR(CopWorld::FlatDistance(CopWorld::Agent(cop).destination(), expected), 0, 0.05f) << c.name;
    }
}

// No stored turn is needed for the alternation: after arriving near one point, the other is the
// farther one, so the rule of the previous test sends the officer back.
TEST(CopStateTable, PatrolAlternatesBetweenThePointsWithAnIdlePauseAtEach) {
    CopWorld w;
    CopStateManager& cop = w.Officer("Officer", {.walkSpeed = 3, .idleTime = 0.5f});
    w.playerObject().transform().SetPosition({50, 0, 50});
    std::vector<std::string> states;
    std::vector<float> destinationsX;
    // 1000 steps are 20 s. The legs are at most 6, 12 and 12 m, about 10 s at 3 m/s, and four
    // pauses of 0.5 s add 2 s, so the limit only matters if the patrol stalls.
    for (int i = 0; i < 1000 && destinationsX.size() < 4; ++i) {
        w.Step();
        const std::string s = CopWorld::StateName(cop);
        if (states.empty() || states.back() != s) {
            states.push_back(s);
            // Read in the step where the patrol is first seen, so each leg adds one destination.
            if (s == "Patrol") destinationsX.push_back(cop.Patrol->destination.x);
        }
    }
    EXPECT_EQ(destinationsX, (std::vector<float>{-6, 6, -6, 6})) << "the tie at the post picks point 1";
    EXPECT_EQ(states, (std::vector<std::string>{"Idle", "Patrol", "Idle", "Patrol", "Idle", "Patrol", "Idle",
                                                "Patrol"}));
}

TEST(CopStateTable, AnOfficerWithoutItsPostLayoutIsReportedOnceAndStands) {
    struct Case {
        const char* name;
        int pointsUnderPost;  // -1: no parent at all
    };
    const Case cases[] = {{"no parent", -1}, {"parent without children 1 and 2", 0}, {"only child 1", 1}};
    for (const Case& c : cases) {
        CopWorld w;
        CopStateManager& cop = w.Officer("Lonely Officer", {.idleTime = 0});
        // Taken before any detaching, because an officer without a parent could no longer lead to
        // its post.
        platform::GameObject& post = *cop.gameObject().parent();
        if (c.pointsUnderPost < 0) {
            cop.gameObject().SetParent(nullptr);
        } else {
            // Child 0 is the officer and children 1 and 2 are the points. Detaching from the back
            // keeps the officer in place: with 0 only it remains, with 1 it keeps point 1.
            while (static_cast<int>(post.children().size()) > 1 + c.pointsUnderPost)
                post.children().back()->SetParent(nullptr);
        }
        // Cleared before the first step, so the count covers the officer's start and the 50 frames
        // after it.
        platform::LogCapture::Get().Clear();
        w.playerObject().transform().SetPosition({0, 0, 5});
        w.Step(50);
        EXPECT_EQ(platform::LogCapture::Get().Count("Lonely Officer: CopStateManager needs a parent"), 1u)
            << c.name;
        // With idleTime 0 an officer with its points would have set off long before, so still
        // being idle comes from the missing layout.
        EXPECT_EQ(CopWorld::StateName(cop), "Idle") << c.name << ": never patrols";
        // It still answers an alarm.
        CopWorld::Alarm(cop);
        w.Step(60);
        EXPECT_EQ(CopWorld::StateName(cop), "Shoot") << c.name;
        EXPECT_LT(w.player->health, 100) << c.name;
    }
}

TEST(CopStateTable, APatrolPointDestroyedLaterEndsThePatrolWhereItBegins) {
    CopWorld w;
    CopStateManager& cop = w.Officer("Officer", {.idleTime = 0.2f});
    w.playerObject().transform().SetPosition({50, 0, 50});
    // The first step runs with both points in place. The loss comes afterwards, unlike in the test
    // above, where the layout is incomplete from the start.
    w.Step();
    w.engine.Destroy(*cop.gameObject().parent()->GetChild(2));
    // 20 steps are 0.4 s, twice the idleTime, which leaves time for a patrol to be tried.
    w.Step(20);
    // Idle -> patrol (nowhere to go) -> idle again, with the agent never sent anywhere.
    EXPECT_FALSE(cop.hasPatrolPoints());
    EXPECT_EQ(CopWorld::StateName(cop), "Idle");
    // Point 1 still exists, yet the officer must not walk to it: a patrol needs both points.
    EXPECT_LT(CopWorld::FlatDistance(cop.gameObject().transform().position(), {0, 0, 0}), 0.05f);
}

}  // namespace
}  // namespace game::test
