// The mission enemy's machine, one frame step at a time: every row of its state table, the distances it
// measures (3-D in the chase, horizontal while shooting) and the dead player who freezes the shooting.
#include "support/enemy_world.h"

#include "platform/audio/audio_source.h"
#include "platform/log/log_capture.h"
#include "platform/scene/transform.h"

#include <glm/geometric.hpp>

#include <memory>

#include <gtest/gtest.h>

namespace game::test {
namespace {

using platform::Vector3;

// The step may chain two switches. A chasing enemy at 5 m with 0 health goes to Shoot and then
// Death, and one shooting at 30 m goes to Chase and then Death. Both pass out of the chase, which
// is why the alert ends lowered, while a direct Shoot to Death keeps it.
TEST(EnemyStateTable, OneFrameStepFromEachStateUnderEachCondition) {
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        bool alertAfter;          // the enemy is alarmed before the step
        Vector3 player{0, 0, 5};  // the enemy stands at the origin; shootRadius 12, chaseRadius 18
        float health = 100;
        bool playerDead = false;
    };
    // The height separates the two measures: (0, 10, 7) is only 7 m away horizontally but over 12
    // m in 3-D, so the chase goes on; (0, 10, 17.9) is past 18 m in 3-D but not horizontally, so
    // the shooting goes on.
    const Case cases[] = {
        {"chase far away", "Chase", "Chase", true, {0, 0, 20}},
        {"chase inside shootRadius lowers the alert", "Chase", "Shoot", false, {0, 0, 11.9f}},
        {"chase measures in 3-D (about 12.1 m)", "Chase", "Chase", true, {0, 10, 7}},
        {"chase at 0 health (leaving the chase lowers the alert)", "Chase", "Death", false, {0, 0, 20}, 0},
        {"chase below 0 health", "Chase", "Death", false, {0, 0, 20}, -3},
        {"chase inside shootRadius at 0 health: shoot, then death", "Chase", "Death", false, {0, 0, 5}, 0},
        {"chase with the player dead still runs", "Chase", "Chase", true, {0, 0, 20}, 100, true},
        {"shoot within chaseRadius", "Shoot", "Shoot", true, {0, 0, 17.9f}},
        {"shoot beyond chaseRadius", "Shoot", "Chase", true, {0, 0, 18.1f}},
        {"shoot measures horizontally (20.5 m in 3-D)", "Shoot", "Shoot", true, {0, 10, 17.9f}},
        {"shoot at 0 health", "Shoot", "Death", true, {0, 0, 5}, 0},
        {"shoot beyond chaseRadius at 0 health: chase, then death", "Shoot", "Death", false, {0, 0, 30}, 0},
        {"shoot, player dead: no death test", "Shoot", "Shoot", true, {0, 0, 5}, 0, true},
        {"shoot, player dead: no switch", "Shoot", "Shoot", true, {0, 0, 30}, 100, true},
        {"death is final", "Death", "Death", true, {0, 0, 30}},
    };
    for (const Case& c : cases) {
        EnemyWorld w;
        EnemyStateManager& enemy = w.Enemy("Enemy");
        w.playerObject().transform().SetPosition(c.player);
        w.Step();  // the first frame starts the chase
        ASSERT_NE(EnemyWorld::StateName(enemy), "none") << c.name;
        enemy.SwitchState(EnemyWorld::StateNamed(enemy, c.from));
        // Must follow the forced switch: the first frame left the enemy chasing, and leaving the
        // chase lowers the alert.
        enemy.alertManager->isAlert = true;
        // The baseline is taken after the forced switch, so a report made by entering Death there
        // is not counted against the step.
        const int reportsBefore = w.targetDied->count;
        enemy.health->health = c.health;
        w.player->isDead = c.playerDead;
        w.Step();
        EXPECT_EQ(EnemyWorld::StateName(enemy), c.to) << c.name;
        EXPECT_EQ(EnemyWorld::Alert(enemy), c.alertAfter) << c.name;
        const std::string to = c.to;
        const std::string from = c.from;
        // Only a death that happens within the measured step counts as a report; the row that
        // starts in Death must add none.
        EXPECT_EQ(w.targetDied->count - reportsBefore, to == "Death" && from != "Death" ? 1 : 0) << c.name;
        // Each living state holds exactly its own bool of the controller, and only the chase walks.
        platform::Animator& anim = EnemyWorld::Anim(enemy);
        EXPECT_EQ(anim.GetBool("Run"), to == "Chase") << c.name;
        if (to != "Death") {
            EXPECT_EQ(anim.GetBool("Shoot"), to == "Shoot") << c.name;
            EXPECT_EQ(EnemyWorld::Agent(enemy).enabled(), to == "Chase") << c.name;
        }
    }
}

// Unlike the officer, the enemy has no idle or patrol phase: it hunts from its first frame without
// being alarmed.
TEST(EnemyStateTable, TheFirstFrameStartsTheChaseTowardsThePlayer) {
    EnemyWorld w;
    EnemyStateManager& enemy = w.Enemy("Enemy", {.position = {4, 0, -3}, .speed = 3.25f});
    w.playerObject().transform().SetPosition({0, 0, 25});
    w.Step();
    EXPECT_EQ(EnemyWorld::StateName(enemy), "Chase");
    EXPECT_EQ(enemy.target.get(), &w.playerObject());
    EXPECT_TRUE(EnemyWorld::Anim(enemy).GetBool("Run"));
    EXPECT_FLOAT_EQ(EnemyWorld::Agent(enemy).speed, 3.25f) << "the template's speed is kept";
    w.Step();
    EXPECT_NEAR(EnemyWorld::FlatDistance(EnemyWorld::Agent(enemy).destination(), {0, 0, 25}), 0, 0.05f);
    // Measured before this step's move, so only close to the distance now; but squared, not plain.
    const Vector3 toPlayer = Vector3(0, 0, 25) - enemy.gameObject().transform().position();
    // From (4, 0, -3) to (0, 0, 25) the squared distance is 16 + 784 = 800 and the plain one 28.3,
    // so a tolerance of 2 cannot confuse them. Code that compares this field with a radius has to
    // square the radius.
    EXPECT_NEAR(enemy.Chase->distanceToTarget, glm::dot(toPlayer, toPlayer), 2.0f);
}

TEST(EnemyStateTable, ADeadPlayerFreezesTheShootingWhereItStands) {
    EnemyWorld w;
    EnemyStateManager& enemy = w.Enemy("Enemy", {.shootDelay = 0.1f});
    w.playerObject().transform().SetPosition({0, 0, 6});
    // The first step starts the chase, the second switches to shooting and the third lets the shot
    // clock run a little, so the timer is caught in mid-count.
    w.Step(3);
    ASSERT_EQ(EnemyWorld::StateName(enemy), "Shoot");
    const float timer = enemy.Shoot->timer;
    const platform::Quaternion heading = enemy.gameObject().transform().rotation();
    w.player->isDead = true;
    // Away to the side and beyond chaseRadius, and the enemy killed: none of it is looked at.
    w.playerObject().transform().SetPosition({40, 0, 0});
    enemy.health->health = 0;
    // 50 steps are 1 s, ten times the shootDelay, so a clock that still ran would have fired
    // several times.
    w.Step(50);
    EXPECT_EQ(EnemyWorld::StateName(enemy), "Shoot");
    EXPECT_FLOAT_EQ(enemy.Shoot->timer, timer) << "the shot clock stands";
    EXPECT_EQ(EnemyWorld::Audio(enemy).oneShotCount(), 0u);
    EXPECT_FALSE(EnemyWorld::Flash(enemy).activeSelf());
    EXPECT_EQ(enemy.gameObject().transform().rotation(), heading);
    // Although the enemy's health is 0, no death is reported while the player is dead, because the
    // frozen state skips its own death test.
    EXPECT_EQ(w.targetDied->count, 0);
}

TEST(EnemyStateTable, AnEnemyWithoutHealthIsReportedOnceAndStandsIdle) {
    EnemyWorld w;
    // Built by hand instead of through w.Enemy, whose enemies have a HealthManager.
    auto object = std::make_unique<platform::GameObject>("Healthless Enemy");
    object->AddComponent<platform::NavMeshAgent>();
    // The reference stays valid after the move below, which hands over the pointer and leaves the
    // object where it is.
    EnemyStateManager& enemy = object->AddComponent<EnemyStateManager>();
    w.engine.AddRoot(std::move(object));
    w.playerObject().transform().SetPosition({0, 0, 5});
    // Cleared before the first frame, so a complaint repeated on any of the 20 steps would raise
    // the count above one.
    platform::LogCapture::Get().Clear();
    w.Step(20);
    EXPECT_EQ(platform::LogCapture::Get().Count("Healthless Enemy: EnemyStateManager needs a HealthManager"),
              1u);
    // "none" means that no state was entered at all, not even the chase that otherwise starts on
    // the first frame.
    EXPECT_EQ(EnemyWorld::StateName(enemy), "none");
    EXPECT_FLOAT_EQ(w.player->health, 100);
}

}  // namespace
}  // namespace game::test
