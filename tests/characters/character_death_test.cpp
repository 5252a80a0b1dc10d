/*
 * Kills characters through HealthManager::TakeDamage in small worlds and checks what a death
 * leaves behind: ragdoll, cash, alerts, and the target and spawner events. Each test builds its
 * world, runs one 0.02 s frame and then hits. Except where hits on a corpse are tried, results are
 * read with no frame after the fatal hit, so the death has to be carried out inside TakeDamage
 * itself. Two cash tests reseed the engine's random source just before the hit and repeat its
 * draws on a second generator.
 */
#include "support/character_world.h"

#include "characters/drop_item.h"
#include "core/pool_manager.h"

#include "platform/math/random.h"
#include "platform/physics/layers.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

using platform::Vector3;

// An empty list gives false for either value of kinematic, so a character whose bodies were not
// found fails the check instead of passing it.
bool AllKinematic(const std::vector<platform::Rigidbody*>& bodies, bool kinematic) {
    for (const platform::Rigidbody* b : bodies) {
        if (b->isKinematic != kinematic) return false;
    }
    return !bodies.empty();
}

TEST(CharacterDeath, OnlyAHitBelowZeroKills) {
    struct Case {
        float health;
        std::vector<float> hits;
        bool dead;
        float healthAfter;
    };
    // Hits are subtracted in turn and the limit is strict: 100 - 4 * 25 = 0 still lives, a fifth
    // hit gives -25 and kills. The last row starts at 0, which is alive too until a hit takes it
    // below.
    const Case cases[] = {
        {100, {25, 25, 25, 25}, false, 0},       // exactly 0 is alive
        {100, {25, 25, 25, 25, 25}, true, -25},  // the fifth kills
        {40, {41}, true, -1},                    // a grenade or a car deals health + 1
        {10, {0}, false, 10},                    // a hit of nothing still alarms
        {50, {50.5f}, true, -0.5f},
        {0, {0.001f}, true, -0.001f},
    };
    for (const Case& c : cases) {
        CharacterWorld w;
        HealthManager& h = w.Character("Civilian", {0, 0, 0}, {.health = c.health, .target = true});
        EventCounter* spawnerDied = nullptr;
        w.Spawner("Spawner", &spawnerDied);
        // Serves two checks: at 3 m it is near enough to hear a death, and as a spawner's child it
        // shows that a death beside it is not counted by that spawner.
        HealthManager& under =
            w.Character("Spawned", {3, 0, 0}, {.parent = w.engine.FindGameObject("Spawner")});
        w.engine.Frame(0.02);
        for (float hit : c.hits) h.TakeDamage(hit);
        const std::string label =
            "health " + std::to_string(c.health) + ", " + std::to_string(c.hits.size()) + " hits";
        EXPECT_EQ(h.dead, c.dead) << label;
        EXPECT_FLOAT_EQ(h.health, c.healthAfter) << label;
        EXPECT_TRUE(h.gameObject().GetComponent<AlertManager>()->isAlert) << label;
        // Alive: no ragdoll, no cash, no events, no removal; dead: all of them.
        EXPECT_TRUE(AllKinematic(w.Bodies(h), !c.dead)) << label;
        EXPECT_EQ(h.gameObject().GetComponentInChildren<platform::Animator>()->enabled(), !c.dead) << label;
        EXPECT_EQ(h.gameObject().GetComponent<platform::NavMeshAgent>()->enabled(), !c.dead) << label;
        EXPECT_EQ(w.CashPickups().size(), c.dead ? 1u : 0u) << label;
        EXPECT_EQ(w.targetDied->count, c.dead ? 1 : 0) << label;
        // The removal is only pending here: the death has scheduled MoveDown, and no time passes
        // for it to run.
        EXPECT_EQ(h.gameObject().GetComponent<RagdollManager>()->IsScheduled("MoveDown"), c.dead) << label;
        // Its neighbour 3 m away hears of a death only.
        EXPECT_EQ(under.gameObject().GetComponent<AlertManager>()->isAlert, c.dead) << label;
        EXPECT_EQ(spawnerDied->count, 0) << label;  // not this character's spawner
    }
}

// What each later step sees of the earlier ones, recorded at the two events the death raises.
struct DeathOrderProbe : public platform::Behaviour {
    // The probe owns none of these. All have to be set before the hit, because Look follows them
    // without a null check.
    HealthManager* dying = nullptr;
    AlertManager* neighbour = nullptr;
    EventCounter* targetDied = nullptr;
    std::vector<std::string> seen;
    void Look(const char* when) {
        std::string s = when;
        s += dying->dead ? " dead" : " alive";
        // One body stands for the whole ragdoll: the first Rigidbody found, kinematic while the
        // character is animated.
        s += dying->gameObject().GetComponentInChildren<platform::Rigidbody>()->isKinematic ? " animated"
                                                                                            : " ragdoll";
        s += " cash " + std::to_string(engine().FindGameObjectsWithTag("Cash").size());
        s += neighbour->isAlert ? " alerted" : " quiet";
        s += " targets " + std::to_string(targetDied->count);
        seen.push_back(s);
    }
    void AtTarget() { Look("target"); }
    void AtSpawner() { Look("spawner"); }
};

TEST(CharacterDeath, StepsRunInOrderRagdollCashAlertTargetSpawner) {
    CharacterWorld w;
    EventCounter* died = nullptr;
    platform::GameObject& spawner = w.Spawner("Spawner", &died);
    HealthManager& h = w.Character("Target", {0, 0, 0}, {.health = 10, .target = true, .parent = &spawner});
    // About 7.1 m away (5 m along x and along z), yet within hearing of the death.
    HealthManager& other = w.Character("Bystander", {5, 0, 5});
    auto probeObject = std::make_unique<platform::GameObject>("Probe");
    auto& probe = probeObject->AddComponent<DeathOrderProbe>();
    // Look searches the scene through engine(), so the probe has to be part of it.
    w.engine.AddRoot(std::move(probeObject));
    probe.dying = &h;
    probe.neighbour = other.gameObject().GetComponent<AlertManager>();
    probe.targetDied = w.targetDied;
    // Added after the counters, so each sees its own event counted.
    w.bus->OnTargetDied.Add(&probe, &DeathOrderProbe::AtTarget);
    spawner.GetComponent<NPCSpawner>()->OnCharacterDied.Add(&probe, &DeathOrderProbe::AtSpawner);
    w.engine.Frame(0.02);

    h.TakeDamage(10.5f);
    // Comparing the whole list checks the order and that each event came once. With the spawner
    // told first, the first entry would begin with "spawner" and end in "targets 0".
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"target dead ragdoll cash 1 alerted targets 1",
                                                    "spawner dead ragdoll cash 1 alerted targets 1"}));
    EXPECT_EQ(died->count, 1);
}

TEST(CharacterDeath, CashLiesWithinTheOffsetsDrawnUThenVFromTheSeededSource) {
    const Vector3 at(10, 0, -4);
    for (uint64_t seed : {1ull, 7ull, 12345ull}) {
        CharacterWorld w;
        HealthManager& h = w.Character("Civilian", at, {.health = 1});
        w.engine.Frame(0.02);
        // Seeded after the frame, so that draws made while the world starts up cannot shift the
        // two that place the cash.
        w.engine.random().Seed(seed);
        h.TakeDamage(5);
        // Follows the same sequence as the engine's source, so u and v match only if the death
        // draws nothing before the cash and uses the first value for x and the second for z.
        platform::Random expected(seed);
        const float u = expected.Value();
        const float v = expected.Value();
        const auto cash = w.CashPickups();
        ASSERT_EQ(cash.size(), 1u) << seed;
        const Vector3 p = cash[0]->transform().position();
        EXPECT_FLOAT_EQ(p.x, at.x + u) << seed;
        EXPECT_FLOAT_EQ(p.y, at.y + 0.75f) << seed;
        EXPECT_FLOAT_EQ(p.z, at.z + v) << seed;
        EXPECT_GE(p.x - at.x, 0.0f);
        EXPECT_LE(p.x - at.x, 1.0f);
        EXPECT_GE(p.z - at.z, 0.0f);
        EXPECT_LE(p.z - at.z, 1.0f);
        EXPECT_EQ(cash[0]->parent(), nullptr) << seed;
        EXPECT_EQ(cash[0]->transform().rotation(), platform::Quaternion(1, 0, 0, 0)) << seed;
    }
}

TEST(CharacterDeath, CashComesFromTheScenesCashPoolWhereTheCopyWouldHaveFallen) {
    const Vector3 at(10, 0, -4);
    CharacterWorld w;
    auto pools = std::make_unique<platform::GameObject>("Pools");
    auto& manager = pools->AddComponent<PoolManager>();
    // The name has to match the poolName given to the character's DropItem below. The pool holds
    // 2, so one drop leaves 1 waiting.
    manager.pools.push_back({"Cash", w.cash, {}, 2});
    w.engine.AddRoot(std::move(pools));
    const size_t objectsBefore = w.engine.FindGameObjectsWithTag("Cash").size();
    HealthManager& h = w.Character("Civilian", at, {.health = 1});
    h.gameObject().GetComponent<DropItem>()->poolName = "Cash";
    w.engine.Frame(0.02);
    w.engine.random().Seed(7);
    h.TakeDamage(5);
    platform::Random expected(7);
    const float u = expected.Value();
    const float v = expected.Value();
    const auto cash = w.CashPickups();
    ASSERT_EQ(cash.size(), objectsBefore + 1);
    EXPECT_EQ(manager.waitingCount("Cash"), 1u);  // taken from the pool, nothing new made
    // Shows that the pickup belongs to the pool. Position and parent are read after this return,
    // so those checks also rely on it leaving both as they were.
    EXPECT_TRUE(manager.ReturnIfPooled(*cash.back()));
    const Vector3 p = cash.back()->transform().position();
    EXPECT_FLOAT_EQ(p.x, at.x + u);
    EXPECT_FLOAT_EQ(p.y, at.y + 0.75f);
    EXPECT_FLOAT_EQ(p.z, at.z + v);
    EXPECT_EQ(cash.back()->parent(), nullptr);
}

TEST(CharacterDeath, WithoutACashTemplateTheRestOfTheDeathStillRuns) {
    CharacterWorld w;
    EventCounter* died = nullptr;
    platform::GameObject& spawner = w.Spawner("Spawner", &died);
    // The cash step comes before the alert and both events, so a death that stopped at the missing
    // template would leave the bystander quiet and both counters at 0.
    HealthManager& h = w.Character("Broke", {0, 0, 0}, {.target = true, .cash = false, .parent = &spawner});
    HealthManager& other = w.Character("Bystander", {2, 0, 0});
    w.engine.Frame(0.02);
    h.TakeDamage(101);
    EXPECT_TRUE(h.dead);
    EXPECT_TRUE(w.CashPickups().empty());
    EXPECT_TRUE(AllKinematic(w.Bodies(h), false));
    EXPECT_TRUE(other.gameObject().GetComponent<AlertManager>()->isAlert);
    EXPECT_EQ(w.targetDied->count, 1);
    EXPECT_EQ(died->count, 1);
}

TEST(CharacterDeath, TargetAndSpawnerEventsOnlyWhereTheyExist) {
    struct Case {
        const char* label;
        bool target;
        int spawnerLevels;  // 0: no spawner; 1: the spawner is the parent; 2: the grandparent
    };
    const Case cases[] = {{"plain", false, 0},
                          {"target", true, 0},
                          {"spawned", false, 1},
                          {"spawned target", true, 1},
                          {"grouped under a spawner", false, 2}};
    for (const Case& c : cases) {
        CharacterWorld w;
        EventCounter* died = nullptr;
        platform::GameObject* parent = nullptr;
        if (c.spawnerLevels > 0) parent = &w.Spawner("Spawner", &died);
        // At two levels the character hangs under a plain Group inside the spawner, so a search
        // that looked at the direct parent alone would miss the spawner.
        if (c.spawnerLevels > 1) parent = &parent->AddChild(std::make_unique<platform::GameObject>("Group"));
        // A spawner elsewhere in the scene is never told.
        EventCounter* elsewhere = nullptr;
        w.Spawner("Other Spawner", &elsewhere);
        HealthManager& h =
            w.Character("Civilian", {0, 0, 0}, {.health = 5, .target = c.target, .parent = parent});
        w.engine.Frame(0.02);
        h.TakeDamage(6);
        EXPECT_EQ(w.targetDied->count, c.target ? 1 : 0) << c.label;
        if (died) {
            EXPECT_EQ(died->count, 1) << c.label;
        }
        EXPECT_EQ(elsewhere->count, 0) << c.label;
    }
}

TEST(CharacterDeath, HitsOnTheDeadChangeNothing) {
    CharacterWorld w;
    EventCounter* died = nullptr;
    platform::GameObject& spawner = w.Spawner("Spawner", &died);
    HealthManager& h = w.Character("Civilian", {0, 0, 0}, {.health = 10, .target = true, .parent = &spawner});
    HealthManager& other = w.Character("Bystander", {4, 0, 0});
    w.engine.Frame(0.02);
    h.TakeDamage(20);
    w.Seconds(0.5);
    AlertManager& ownAlert = *h.gameObject().GetComponent<AlertManager>();
    AlertManager& otherAlert = *other.gameObject().GetComponent<AlertManager>();
    // The fatal hit raised both flags. They are lowered by hand so that a later hit that alarms
    // anyone would show.
    ownAlert.isAlert = false;
    otherAlert.isAlert = false;
    for (float hit : {1.0f, 50.0f, 1000.0f}) h.TakeDamage(hit);
    // 10 - 20 from the fatal hit; the further 1051 points are not subtracted.
    EXPECT_FLOAT_EQ(h.health, -10);
    EXPECT_FALSE(ownAlert.isAlert);
    EXPECT_FALSE(otherAlert.isAlert);
    EXPECT_EQ(w.CashPickups().size(), 1u);
    EXPECT_EQ(w.targetDied->count, 1);
    EXPECT_EQ(died->count, 1);
}

}  // namespace
}  // namespace game::test
