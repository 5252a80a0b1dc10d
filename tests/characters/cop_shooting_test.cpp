// An alarmed officer's shooting, chasing and giving up, over whole runs of frames.
#include "support/cop_world.h"

#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include <vector>

namespace game::test {
namespace {

using platform::Vector3;

TEST(CopShooting, FirstShotAShootDelayAfterTheAlarmThenOneEveryShootDelay) {
    struct Case {
        float shootDelay;
        float damage;
        std::vector<int> frames;  // 0.02 s each; a shot once the timer has gone below 0
    };
    const Case cases[] = {
        {0.81f, 5, {41, 82, 123}},
        {0.25f, 7.5f, {13, 26, 39, 52, 65, 78, 91, 104, 117}},
        {0.01f, 1, {1, 2, 3, 4, 5}},  // shorter than a frame: one shot per frame step
    };
    for (const Case& c : cases) {
        CopWorld w;
        w.player->health = 1000;
        w.player->maxHealth = 1000;
        CopStateManager& cop = w.Officer("Officer", {.damage = c.damage, .shootDelay = c.shootDelay});
        w.playerObject().transform().SetPosition({3, 0, 8});
        w.Step(10);
        CopWorld::Alarm(cop);
        w.Step();  // idle sees the alarm
        ASSERT_EQ(CopWorld::StateName(cop), "Shoot");
        const int span = c.frames.back();
        const ArmedWorld::ShotLog log = w.RecordShots(span);
        EXPECT_EQ(log.frames, c.frames) << "shootDelay " << c.shootDelay;
        for (float d : log.damage) EXPECT_FLOAT_EQ(d, c.damage) << "shootDelay " << c.shootDelay;
        EXPECT_EQ(CopWorld::StateName(cop), "Shoot");
        EXPECT_TRUE(CopWorld::Alert(cop)) << "shooting keeps the alert up";
    }
}

TEST(CopShooting, EachShotSoundsFlashesForATenthOfASecondAndFacesThePlayer) {
    CopWorld w;
    CopStateManager& cop = w.Officer("Officer", {.shootDelay = 0.51f});
    w.playerObject().transform().SetPosition({8, 0, 0});  // to the right of an officer facing +z
    w.Step();
    CopWorld::Alarm(cop);
    w.Step();
    platform::GameObject& flash = CopWorld::Flash(cop);
    std::vector<int> flashFrames;
    int firstSound = -1;
    for (int i = 1; i <= 77; ++i) {  // shots at frames 26 and 52 (and 78)
        w.Step();
        if (flash.activeSelf()) flashFrames.push_back(i);
        if (firstSound < 0 && CopWorld::Audio(cop).oneShotCount() > 0) firstSound = i;
    }
    // Shown from the frame of the shot and hidden 0.1 s of game time later: 5 frames, or 6 where the wait's
    // end falls just after the fifth.
    std::vector<std::pair<int, int>> bursts;  // first frame, length
    for (size_t i = 0; i < flashFrames.size(); ++i) {
        if (i == 0 || flashFrames[i] != flashFrames[i - 1] + 1) bursts.push_back({flashFrames[i], 0});
        ++bursts.back().second;
    }
    ASSERT_EQ(bursts.size(), 2u);
    for (size_t b = 0; b < 2; ++b) {
        EXPECT_EQ(bursts[b].first, b == 0 ? 26 : 52);
        EXPECT_GE(bursts[b].second, 5);
        EXPECT_LE(bursts[b].second, 6);
    }
    EXPECT_EQ(firstSound, 26);
    EXPECT_EQ(cop.shootSound.name(), "clip:Shot");
    const Vector3 forward = cop.gameObject().transform().forward();
    EXPECT_NEAR(forward.x, 1, 1e-4f);
    EXPECT_NEAR(forward.y, 0, 1e-4f);
}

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
    EXPECT_FALSE(CopWorld::Alert(cop));
    EXPECT_FLOAT_EQ(w.player->health, 100) << "no shot had come due";
    // Back on its round after the idle time.
    w.Step(200);
    EXPECT_EQ(CopWorld::StateName(cop), "Patrol");
}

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
    while (CopWorld::StateName(cop) == "Chase" && frames < 300) {
        w.Step();
        ++frames;
    }
    EXPECT_EQ(CopWorld::StateName(cop), "Shoot");
    const Vector3 at = cop.gameObject().transform().position();
    EXPECT_LT(glm::distance(at, Vector3(0, 0, 20)), 10.5f);
    EXPECT_GT(at.z, 8) << "it ran at least 8 m";
    EXPECT_FALSE(CopWorld::Alert(cop)) << "leaving the chase lowered the alert";
    w.Step(60);
    EXPECT_LT(w.player->health, 100);
}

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
    w.Step(60);
    EXPECT_EQ(CopWorld::StateName(cop), "Patrol");
    EXPECT_FLOAT_EQ(w.player->health, -3);
}

TEST(CopShooting, AnOfficerKilledWhilePatrollingStaysDeadAndNeverShoots) {
    CopWorld w;
    CopStateManager& cop = w.Officer("Officer", {.idleTime = 0});
    w.playerObject().transform().SetPosition({0, 0, 5});
    w.Step(20);
    ASSERT_EQ(CopWorld::StateName(cop), "Patrol");
    cop.health->TakeDamage(1000);
    ASSERT_TRUE(CopWorld::Alert(cop)) << "the hit raised the alert";
    std::vector<std::string> seen;
    for (int i = 0; i < 150; ++i) {
        w.Step();
        const std::string s = CopWorld::StateName(cop);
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
