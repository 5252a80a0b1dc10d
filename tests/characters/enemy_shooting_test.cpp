// A mission enemy's shooting, its hunt for the player on foot and in a car, and the report of its death,
// over runs of frames.
#include "support/enemy_world.h"

#include "platform/audio/audio_source.h"
#include "platform/scene/transform.h"
#include "platform/vehicle/vehicle_controller.h"
#include "vehicles/controller_switch.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <string>
#include <utility>
#include <vector>

namespace game::test {
namespace {

using platform::Vector3;

void StepUntil(EnemyWorld& w, const EnemyStateManager& enemy, const char* state, int limit = 400) {
    for (int i = 0; i < limit && EnemyWorld::StateName(enemy) != state; ++i) w.Step();
    ASSERT_EQ(EnemyWorld::StateName(enemy), state);
}

TEST(EnemyShooting, FirstShotAShootDelayAfterEnteringThenOneEveryShootDelay) {
    struct Case {
        float shootDelay;
        float damage;
        std::vector<int> frames;  // 0.02 s each; a shot once the timer has gone below 0
    };
    const Case cases[] = {
        {0.81f, 4, {41, 82, 123}},
        {0.25f, 7.5f, {13, 26, 39, 52, 65}},
        {0.01f, 1, {1, 2, 3, 4, 5}},  // shorter than a frame: one shot per frame step
    };
    for (const Case& c : cases) {
        EnemyWorld w;
        w.player->health = w.player->maxHealth = 1000;
        EnemyStateManager& enemy = w.Enemy("Enemy", {.damage = c.damage, .shootDelay = c.shootDelay});
        w.playerObject().transform().SetPosition({3, 0, 8});
        StepUntil(w, enemy, "Shoot");
        const ArmedWorld::ShotLog log = w.RecordShots(c.frames.back());
        EXPECT_EQ(log.frames, c.frames) << "shootDelay " << c.shootDelay;
        for (float d : log.damage) EXPECT_FLOAT_EQ(d, c.damage) << "shootDelay " << c.shootDelay;
    }
}

TEST(EnemyShooting, LeavingAndReenteringTheShootStateRestartsTheDelay) {
    EnemyWorld w;
    EnemyStateManager& enemy = w.Enemy("Enemy", {.speed = 0.01f, .shootDelay = 0.81f});
    w.playerObject().transform().SetPosition({0, 0, 8});
    StepUntil(w, enemy, "Shoot");
    EXPECT_TRUE(w.RecordShots(30).frames.empty());
    w.playerObject().transform().SetPosition({0, 0, 25});
    w.Step();
    ASSERT_EQ(EnemyWorld::StateName(enemy), "Chase");
    w.playerObject().transform().SetPosition({0, 0, 8});
    w.Step();
    ASSERT_EQ(EnemyWorld::StateName(enemy), "Shoot");
    // 31 frames of the old delay were spent; the new one starts from the full shootDelay again.
    EXPECT_EQ(w.RecordShots(41).frames, std::vector<int>{41});
}

TEST(EnemyShooting, EachShotSoundsFlashesForATenthOfASecondAndTheEnemyFacesTheTarget) {
    EnemyWorld w;
    EnemyStateManager& enemy = w.Enemy("Enemy", {.shootDelay = 0.51f});
    w.playerObject().transform().SetPosition({8, 0, 0});  // to the right of an enemy facing +z
    StepUntil(w, enemy, "Shoot");
    platform::GameObject& flash = EnemyWorld::Flash(enemy);
    std::vector<int> flashFrames;
    int firstSound = -1;
    for (int i = 1; i <= 40; ++i) {  // a shot at frame 26
        w.Step();
        if (flash.activeSelf()) flashFrames.push_back(i);
        if (firstSound < 0 && EnemyWorld::Audio(enemy).oneShotCount() > 0) firstSound = i;
    }
    EXPECT_EQ(firstSound, 26) << "the shot sounds with the flash";
    // Shown from the frame of the shot and hidden 0.1 s of game time later: 5 frames, or 6 where the wait's
    // end falls just after the fifth.
    ASSERT_FALSE(flashFrames.empty());
    EXPECT_EQ(flashFrames.front(), 26);
    EXPECT_GE(flashFrames.size(), 5u);
    EXPECT_LE(flashFrames.size(), 6u);
    EXPECT_EQ(flashFrames.back() - flashFrames.front() + 1, static_cast<int>(flashFrames.size()));
    const Vector3 forward = enemy.gameObject().transform().forward();
    EXPECT_NEAR(forward.x, 1, 1e-4f);
    EXPECT_NEAR(forward.y, 0, 1e-4f);
    EXPECT_NEAR(enemy.Shoot->direction.y, 0, 1e-6f);
}

TEST(EnemyShooting, ThePlayerInACarIsChasedAndAimedAtThroughTheCarAndStillHurt) {
    EnemyWorld w;
    EnemyStateManager& enemy = w.Enemy("Enemy", {.speed = 8, .shootDelay = 0.25f});
    w.playerObject().transform().SetPosition({-20, 0, 0});
    w.Step(2);
    ASSERT_EQ(EnemyWorld::StateName(enemy), "Chase");
    platform::VehicleController& car = w.DriveCar({0, 0, 30});
    ASSERT_FALSE(w.playerObject().activeSelf()) << "the driver's body is put away";
    w.Step();
    EXPECT_EQ(enemy.target.get(), &car.gameObject()) << "from the next frame step";
    EXPECT_NEAR(EnemyWorld::FlatDistance(EnemyWorld::Agent(enemy).destination(), {0, 0, 30}), 0, 0.3f);
    StepUntil(w, enemy, "Shoot");
    EXPECT_LT(EnemyWorld::FlatDistance(enemy.gameObject().transform().position(), car.transform().position()),
              12.5f);
    const ArmedWorld::ShotLog log = w.RecordShots(13);
    EXPECT_EQ(log.frames, std::vector<int>{13});
    EXPECT_FLOAT_EQ(w.player->health, 96) << "the shot hurts the player in the car";
    const Vector3 toCar = car.transform().position() - enemy.gameObject().transform().position();
    const Vector3 forward = enemy.gameObject().transform().forward();
    EXPECT_NEAR(forward.x * toCar.z - forward.z * toCar.x, 0, 1e-2f * glm::length(toCar)) << "faces the car";
    EXPECT_GT(forward.x * toCar.x + forward.z * toCar.z, 0);

    // Out of the car (the body still put away): the target is the player's object again, inactive or not.
    EnemyStateManager& other = w.Enemy("Other Enemy", {.position = {30, 0, -30}});
    ControllerSwitch::instance.TryGet()->inCar = false;
    w.Step(2);
    EXPECT_EQ(other.target.get(), &w.playerObject());
    EXPECT_EQ(enemy.target.get(), &w.playerObject());
}

TEST(EnemyShooting, AShootRadiusBeyondTheChaseRadiusAlternatesOnEveryStep) {
    struct Case {
        const char* name;
        Vector3 player;  // shootRadius 20, chaseRadius 10; the enemy stands at the origin
        std::vector<std::string> states;
    };
    const std::vector<std::string> alternating{"Shoot", "Chase", "Shoot", "Chase", "Shoot", "Chase"};
    const Case cases[] = {
        {"between the radii on the ground", {0, 0, 15}, alternating},
        {"between the radii, 3-D inside shootRadius", {12, 9, 0}, alternating},
        {"inside both", {0, 0, 8}, {"Shoot", "Shoot", "Shoot", "Shoot", "Shoot", "Shoot"}},
        {"beyond both", {0, 0, 25}, {"Chase", "Chase", "Chase", "Chase", "Chase", "Chase"}},
    };
    for (const Case& c : cases) {
        EnemyWorld w;
        // Nearly standing, so the distances stay put through the run.
        EnemyStateManager& enemy = w.Enemy("Enemy", {.speed = 0.01f, .shootRadius = 20, .chaseRadius = 10});
        w.playerObject().transform().SetPosition(c.player);
        w.Step();
        enemy.SwitchState(*enemy.Chase);
        std::vector<std::string> states;
        for (size_t i = 0; i < c.states.size(); ++i) {
            w.Step();
            states.push_back(EnemyWorld::StateName(enemy));
        }
        EXPECT_EQ(states, c.states) << c.name;
        EXPECT_FLOAT_EQ(w.player->health, 100)
            << c.name << ": each visit restarts the delay, no shot comes due";
    }
}

TEST(EnemyShooting, AKillIsReportedOnceOnTheEnemysNextStep) {
    struct Case {
        const char* name;
        Vector3 player;  // the chase runs from beyond shootRadius, the shooting from inside it
        const char* state;
        bool grenade;  // a grenade deals health + 1, a bullet exactly what is left
    };
    const Case cases[] = {
        {"grenade while chasing", {0, 0, 30}, "Chase", true},
        {"bullet while chasing", {0, 0, 30}, "Chase", false},
        {"grenade while shooting", {0, 0, 6}, "Shoot", true},
    };
    for (const Case& c : cases) {
        EnemyWorld w;
        EnemyStateManager& enemy = w.Enemy("Enemy");
        w.playerObject().transform().SetPosition(c.player);
        StepUntil(w, enemy, c.state);
        w.Step(3);
        ASSERT_EQ(EnemyWorld::StateName(enemy), c.state) << c.name;
        HealthManager& health = *enemy.health;
        health.TakeDamage(c.grenade ? health.health + 1 : health.health);
        EXPECT_EQ(w.targetDied->count, 0) << c.name << ": the state machine reports it, on its own step";
        w.Step();
        EXPECT_EQ(EnemyWorld::StateName(enemy), "Death") << c.name;
        EXPECT_EQ(w.targetDied->count, 1) << c.name;
        w.Step(50);
        EXPECT_EQ(w.targetDied->count, 1) << c.name << ": once";
        enemy.SwitchState(*enemy.Death);  // death entered again from outside the machine
        EXPECT_EQ(w.targetDied->count, 1) << c.name << ": still counted once";
    }
}

TEST(EnemyShooting, EveryEnemyKilledIsReported) {
    EnemyWorld w;
    std::vector<EnemyStateManager*> enemies;
    for (int i = 0; i < 3; ++i)
        enemies.push_back(&w.Enemy("Enemy " + std::to_string(i), {.position = {-10.0f + 10 * i, 0, 30}}));
    w.Step(5);
    for (size_t i = 0; i < enemies.size(); ++i) {
        enemies[i]->health->TakeDamage(101);
        w.Step();
        EXPECT_EQ(w.targetDied->count, static_cast<int>(i) + 1);
    }
}

}  // namespace
}  // namespace game::test
