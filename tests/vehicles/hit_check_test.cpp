// Running characters down, over the content's saloon and characters built in code: the speed gate on the
// car's ground speed (any direction), dead characters left alone, the player's own car, and a slow car
// pushing a living character aside instead of stopping dead against it.
#include "vehicles/hit_check.h"

#include "core/sound_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/template.h"
#include "platform/vehicle/vehicle_controller.h"
#include "support/character_world.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;

struct HitWorld : test::CharacterWorld {
    SoundManager* sounds = nullptr;
    test::EventCounter* slowmo = nullptr;
    platform::VehicleController* car = nullptr;
    HitCheck* hit = nullptr;

    HitWorld() {
        GameObject* s = platform::Instantiate(platform::LoadTemplate("GameplaySounds"));
        sounds = s->GetComponent<SoundManager>();
        slowmo = &engine.CreateGameObject("Slowmo Counter").AddComponent<test::EventCounter>();
        bus->OnTriggerSlowmo.Add(slowmo, &test::EventCounter::Hit);
        GameObject* c = platform::Instantiate(platform::LoadTemplate("Saloon"), Vector3(0, 0.05f, -30),
                                              platform::Quaternion(1, 0, 0, 0));
        car = c->GetComponent<platform::VehicleController>();
        hit = c->GetComponentInChildren<HitCheck>();
        Seconds(0.5);
    }
    // The car moving at `kmh` along `direction` (car axes), as measured at the next physics step.
    void Moving(float kmh, const Vector3& direction) {
        car->body()->SetVelocity(car->transform().TransformDirection(glm::normalize(direction)) *
                                 (kmh / 3.6f));
        car->FixedUpdate();
    }
    platform::Collider& Bone(HealthManager& h) {
        return *h.gameObject().GetComponentInChildren<platform::Collider>();
    }
};

TEST(HitCheck, RunsDownAtTwentyFiveKmhOverTheGroundWhicheverWayTheCarMoves) {
    struct Case {
        float kmh;
        Vector3 direction;
        bool killed;
    } cases[] = {
        {24.9f, {0, 0, 1}, false},    {25, {0, 0, 1}, true}, {25, {0, 0, -1}, true},  // reversing
        {24.9f, {0, 0, -1}, false},   {40, {1, 0, 0}, true},                          // sliding sideways
        {40, {0.6f, 0, -0.8f}, true},
    };
    for (const Case& c : cases) {
        HitWorld w;
        HealthManager& victim = w.Character("Victim", {10, 0, 10});
        w.Seconds(0.1);
        const int soundsBefore = w.sounds->currentSoundsPlaying;
        w.Moving(c.kmh, c.direction);
        w.hit->OnTriggerEnter(w.Bone(victim));
        SCOPED_TRACE(testing::Message() << c.kmh << " km/h along " << c.direction.x << "," << c.direction.z);
        EXPECT_EQ(victim.dead, c.killed);
        EXPECT_EQ(w.slowmo->count, c.killed ? 1 : 0);
        EXPECT_EQ(w.sounds->currentSoundsPlaying - soundsBefore, c.killed ? 1 : 0);
        if (c.killed) {
            // Thrown the way the car was going, never back into it.
            const Vector3 way = w.car->transform().TransformDirection(glm::normalize(c.direction));
            EXPECT_GT(glm::dot(w.Bone(victim).attachedRigidbody()->velocity(), way), 1.0f);
        }
    }
}

TEST(HitCheck, LeavesTheDeadAndTheInertAlone) {
    for (float health : {0.0f, -5.0f}) {
        HitWorld w;
        HealthManager& body = w.Character("Body", {10, 0, 10}, {.health = health});
        w.Seconds(0.1);
        w.Moving(60, {0, 0, 1});
        w.hit->OnTriggerEnter(w.Bone(body));
        EXPECT_FALSE(body.dead) << health;
        EXPECT_EQ(body.health, health);
        EXPECT_EQ(w.slowmo->count, 0);
    }
}

TEST(HitCheck, ThePlayersOwnCarKillsThroughThePhysics) {
    HitWorld w;
    // Taken by the player: no driver, the player's pedals.
    w.car->externalController = false;
    w.car->controllable = true;
    HealthManager& victim = w.Character("Victim", {0, 0, 5});
    w.Seconds(0.1);
    for (int i = 0; i < 400 && !victim.dead; ++i) {
        w.car->SetInputs(1, 0, 0, false);
        w.engine.Frame(0.02);
    }
    EXPECT_TRUE(victim.dead);
    EXPECT_EQ(w.slowmo->count, 1);
    EXPECT_GE(w.car->groundSpeed(), 20);
}

TEST(HitCheck, ASlowCarPushesALivingCharacterAsideInsteadOfStoppingDead) {
    HitWorld w;
    w.car->externalController = false;
    w.car->controllable = true;
    HealthManager& walker = w.Character("Walker", {0.3f, 0, -18});
    w.Seconds(0.1);
    float top = 0;
    for (int i = 0; i < 400; ++i) {
        // Held just under the run-down speed.
        w.car->SetInputs(w.car->speed() < 15 ? 1.0f : 0.0f, 0, 0, false);
        w.engine.Frame(0.02);
        if (w.car->transform().position().z > -16) top = std::max(top, w.car->speed());
    }
    EXPECT_FALSE(walker.dead);
    EXPECT_EQ(w.slowmo->count, 0);
    // The car went on past where the character stood, and the character stands clear of its side.
    EXPECT_GT(w.car->transform().position().z, -5);
    EXPECT_GT(top, 10);
    EXPECT_GT(std::abs(walker.transform().position().x), 1.2f);
}

}  // namespace
}  // namespace game
