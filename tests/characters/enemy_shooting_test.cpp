// A mission enemy's shooting, its hunt for the player on foot and in a car, and the report of its death,
// over runs of frames.
#include "support/enemy_world.h"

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

// The state is tested before each step, so an enemy already there takes none. A failed ASSERT
// returns from this helper only, and the calling test runs on. The default limit is 8 s of frames.
void StepUntil(EnemyWorld& w, const EnemyStateManager& enemy, const char* state, int limit = 400) {
    for (int i = 0; i < limit && EnemyWorld::StateName(enemy) != state; ++i) w.Step();
    ASSERT_EQ(EnemyWorld::StateName(enemy), state);
}

// At a speed of 0.01 the enemy hardly moves, so the player's position alone picks the state: 8 m
// is inside shootRadius (12), 25 m is beyond chaseRadius (18). A delay of 0.81 s comes due at step
// 41 (0.82 s). Had the old clock gone on with its remaining 0.19 s, the shot would fall at step
// 10.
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

TEST(EnemyShooting, ThePlayerInACarIsChasedAndAimedAtThroughTheCarAndStillHurt) {
    EnemyWorld w;
    EnemyStateManager& enemy = w.Enemy("Enemy", {.speed = 8, .shootDelay = 0.25f});
    w.playerObject().transform().SetPosition({-20, 0, 0});
    w.Step(2);
    ASSERT_EQ(EnemyWorld::StateName(enemy), "Chase");
    platform::VehicleController& car = w.DriveCar({0, 0, 30});
    ASSERT_FALSE(w.playerObject().activeSelf()) << "the driver's body is put away";
    w.Step();
    // Compared by address: the target must be the car's own object, not the player's inactive one,
    // which would still lie near x = -20.
    EXPECT_EQ(enemy.target.get(), &car.gameObject()) << "from the next frame step";
    EXPECT_NEAR(EnemyWorld::FlatDistance(EnemyWorld::Agent(enemy).destination(), {0, 0, 30}), 0, 0.3f);
    // From 30 m down to the shootRadius of 12 m is 18 m, a little over 2 s at speed 8 and well
    // inside the 8 s limit.
    StepUntil(w, enemy, "Shoot");
    EXPECT_LT(EnemyWorld::FlatDistance(enemy.gameObject().transform().position(), car.transform().position()),
              12.5f);
    const ArmedWorld::ShotLog log = w.RecordShots(13);
    // 13 steps are 0.26 s, the first to pass the delay of 0.25 s.
    EXPECT_EQ(log.frames, std::vector<int>{13});
    EXPECT_FLOAT_EQ(w.player->health, 96) << "the shot hurts the player in the car";
    const Vector3 toCar = car.transform().position() - enemy.gameObject().transform().position();
    const Vector3 forward = enemy.gameObject().transform().forward();
    // This is the horizontal cross product, zero when the two directions are parallel. Dividing
    // out the length leaves roughly the sine of the angle, so 0.01 allows about half a degree.
    EXPECT_NEAR(forward.x * toCar.z - forward.z * toCar.x, 0, 1e-2f * glm::length(toCar)) << "faces the car";
    // The cross product is also zero with the back turned to the car; a positive dot product rules
    // that out.
    EXPECT_GT(forward.x * toCar.x + forward.z * toCar.z, 0);

    // Out of the car (the body still put away): the target is the player's object again, inactive or not.
    EnemyStateManager& other = w.Enemy("Other Enemy", {.position = {30, 0, -30}});
    // Only the flag changes while the body stays inactive, so the target must follow inCar and not
    // the object's active state.
    ControllerSwitch::instance.TryGet()->inCar = false;
    w.Step(2);
    EXPECT_EQ(other.target.get(), &w.playerObject());
    EXPECT_EQ(enemy.target.get(), &w.playerObject());
}

// The chase switches to shooting inside 20 m and the shooting switches back beyond 10 m, so at 15
// m each state hands over to the other. The point (12, 9, 0) is 15 m away in 3-D for the chase and
// 12 m horizontally for the shooting, with the same result.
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
        // Forces a known start, so the first recorded state is what one chase step decides.
        enemy.SwitchState(*enemy.Chase);
        std::vector<std::string> states;
        // The length of the expected list sets the number of steps, so the two cannot drift apart.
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
        // Three more steps make sure that the state is settled and not just passing when the
        // damage comes.
        w.Step(3);
        ASSERT_EQ(EnemyWorld::StateName(enemy), c.state) << c.name;
        HealthManager& health = *enemy.health;
        // At 100 health the grenade deals 101 and leaves -1, the bullet deals 100 and leaves
        // exactly 0. Both must count as dead.
        health.TakeDamage(c.grenade ? health.health + 1 : health.health);
        EXPECT_EQ(w.targetDied->count, 0) << c.name << ": the state machine reports it, on its own step";
        w.Step();
        EXPECT_EQ(EnemyWorld::StateName(enemy), "Death") << c.name;
        EXPECT_EQ(w.targetDied->count, 1) << c.name;
        w.Step(50);
        EXPECT_EQ(w.targetDied->count, 1) << c.name << ": once";
        // The report must be tied to the enemy having died, not to each entry into the Death
        // state.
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
    // One enemy dies per step while the others live on, so the count must rise by exactly one each
    // time: 1, 2, 3.
    for (size_t i = 0; i < enemies.size(); ++i) {
        enemies[i]->health->TakeDamage(101);
        w.Step();
        EXPECT_EQ(w.targetDied->count, static_cast<int>(i) + 1);
    }
}

}  // namespace
}  // namespace game::test
