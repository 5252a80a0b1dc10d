#include "weapons/bullet.h"
#include "weapon_world.h"
#include "weapons/impact_effects.h"

#include "platform/log/log_capture.h"
#include "platform/math/rotation.h"
#include "platform/time/time.h"
#include "support/expect_near.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;
using test::WeaponWorld;

constexpr float kImpulse = 2;  // 100 m/s for the template's 0.02 kg
constexpr float kKickback = 100;

// A barrel at `from` looking along `direction`.
GameObject& Barrel(WeaponWorld& w, const Vector3& from, const Vector3& direction) {
    GameObject& barrel = w.engine.CreateGameObject("Barrel");
    barrel.transform().SetPositionAndRotation(from, platform::LookRotation(direction));
    return barrel;
}

Bullet* Shoot(GameObject& barrel, float damage) {
    return Bullet::FireFromPool(barrel.transform(), kImpulse, damage, kKickback);
}

using testing_support::ExpectNear;

struct CharacterHitCase {
    const char* name;
    float health;  // before the shot
    bool deadBefore;
    float damage;
    float healthAfter;
    bool pushed;
};
// A failing row names itself instead of printing its bytes.
void PrintTo(const CharacterHitCase& c, std::ostream* os) {
    *os << c.name;
}

class BulletHitsCharacter : public ::testing::TestWithParam<CharacterHitCase> {};

TEST_P(BulletHitsCharacter, DamagesPushesOnlyTheDeadAndBleedsOnTheStruckFace) {
    const CharacterHitCase& c = GetParam();
    WeaponWorld w;
    HealthManager& target = w.Character("Target", {0, 0, 3}, {.health = c.health});
    w.engine.Frame(0.02);  // the bones turn kinematic on the first frame
    if (c.deadBefore) target.TakeDamage(c.health + 1);
    const float healthBefore = target.health;
    platform::Rigidbody* chest = target.gameObject().Find("Hips/Chest")->GetComponent<platform::Rigidbody>();

    GameObject& barrel = Barrel(w, {0, 1.4f, 0}, {0, 0, 1});
    Bullet* bullet = Shoot(barrel, c.damage);
    ASSERT_NE(bullet, nullptr);
    w.Seconds(0.1);

    EXPECT_FLOAT_EQ(target.health, c.deadBefore ? healthBefore : c.healthAfter);
    EXPECT_EQ(target.dead, c.healthAfter < 0 || c.deadBefore);
    EXPECT_TRUE(target.alertManager->isAlert);
    EXPECT_EQ(glm::length(chest->velocity()) > 0.1f, c.pushed) << glm::length(chest->velocity());
    if (c.pushed) {
        EXPECT_GT(chest->velocity().z, 0);  // along the bullet's flight
    }

    // Blood 0.025 in front of the chest's front face (z = 3 - 0.11), facing back along the contact normal.
    ASSERT_EQ(w.ActiveInPool("Blood"), 1);
    for (const auto& child : w.poolContainer->children()) {
        if (child->name() != "Blood" || !child->activeSelf()) continue;
        EXPECT_NEAR(child->transform().position().z, 2.89f - ImpactEffects::kSurfaceOffset, 0.01f);
        EXPECT_NEAR(child->transform().position().y, 1.4f, 0.05f);
        ExpectNear(child->transform().forward(), {0, 0, -1}, 1e-3f);
    }
    EXPECT_EQ(w.ActiveInPool("BulletHole"), 0);
    EXPECT_FALSE(bullet->gameObject().activeSelf());
    EXPECT_EQ(w.pools->waitingCount(pool_names::kBullet), 4u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BulletHitsCharacter,
    ::testing::Values(CharacterHitCase{"Wounds", 100, false, 25, 75, false},
                      CharacterHitCase{"DownToExactlyZeroLives", 25, false, 25, 0, false},
                      CharacterHitCase{"Kills", 20, false, 25, -5, true},
                      CharacterHitCase{"DeadAlreadyPushedAgainNoDamage", 50, true, 25, -1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Bullet, OtherSurfacesGetAHoleAndSparksAtTheContactFacingOut) {
    WeaponWorld w;
    w.Wall({0, 1, 5.5f}, {4, 2, 1});  // front face at z = 5
    w.engine.Frame(0.02);
    GameObject& barrel = Barrel(w, {0, 1, 0}, {0, 0, 1});
    Bullet* bullet = Shoot(barrel, 25);
    w.Seconds(0.1);
    ASSERT_EQ(w.ActiveInPool("BulletHole"), 1);
    ASSERT_EQ(w.ActiveInPool("Spark"), 1);
    EXPECT_EQ(w.ActiveInPool("Blood"), 0);
    for (const auto& child : w.poolContainer->children()) {
        if (!child->activeSelf() || (child->name() != "BulletHole" && child->name() != "Spark")) continue;
        ExpectNear(child->transform().position(), {0, 1, 5 - ImpactEffects::kSurfaceOffset}, 0.01f);
        ExpectNear(child->transform().forward(), {0, 0, -1}, 1e-3f);
    }
    EXPECT_FALSE(bullet->gameObject().activeSelf());
    EXPECT_EQ(glm::length(bullet->rb->velocity()), 0);
}

TEST(Bullet, AMissingEffectPoolSkipsTheEffectAndTheBulletStillReturns) {
    WeaponWorld w(4, 2, 2, /*sparks*/ -1);
    platform::LogCapture::Get().Clear();
    w.Wall({0, 1, 5.5f}, {4, 2, 1});
    w.engine.Frame(0.02);
    Bullet* bullet = Shoot(Barrel(w, {0, 1, 0}, {0, 0, 1}), 25);
    w.Seconds(0.1);
    EXPECT_EQ(w.ActiveInPool("BulletHole"), 1);
    EXPECT_EQ(platform::LogCapture::Get().Count("Pool with name Spark does not exist."), 1u);
    EXPECT_FALSE(bullet->gameObject().activeSelf());
    EXPECT_EQ(w.pools->waitingCount(pool_names::kBullet), 4u);
}

TEST(BulletExpiry, AFlightThatHitsNothingEndsTimeToDestroyAfterItBegan) {
    WeaponWorld w(1);
    w.engine.Frame(0.02);
    Bullet* bullet = Shoot(Barrel(w, {0, 1, 0}, {0, 1, 0}), 25);  // into the sky
    bullet->timeToDestroy = 0.5f;
    const double start = platform::Time::time();
    while (bullet->gameObject().activeSelf() && platform::Time::time() - start < 2) w.engine.Frame(0.02);
    EXPECT_NEAR(platform::Time::time() - start, 0.5, 0.021);
    EXPECT_EQ(w.pools->waitingCount(pool_names::kBullet), 1u);
}

// The mended fault: an expiry of a flight that already ended by a hit neither hands the bullet back a
// second time (which would give one object to two shooters) nor ends the object's next flight early.
TEST(BulletExpiry, AnEndedFlightsExpiryNeitherReturnsTwiceNorCutsTheNextFlightShort) {
    WeaponWorld w(1);
    w.Wall({0, 1, 5.5f}, {4, 2, 1});
    w.engine.Frame(0.02);
    Bullet* first = Shoot(Barrel(w, {0, 1, 0}, {0, 0, 1}), 25);
    first->timeToDestroy = 0.5f;
    w.Seconds(0.1);  // hit the wall and went back
    ASSERT_FALSE(first->gameObject().activeSelf());
    ASSERT_EQ(w.pools->waitingCount(pool_names::kBullet), 1u);

    w.Seconds(0.2);  // 0.3 s after the first launch: the same object flies again, into the sky
    Bullet* second = Shoot(Barrel(w, {0, 1, 0}, {0, 1, 0}), 25);
    ASSERT_EQ(second, first);
    EXPECT_EQ(w.pools->waitingCount(pool_names::kBullet), 0u);

    w.Seconds(0.3);  // past the first flight's end time: the second flight goes on
    EXPECT_TRUE(second->gameObject().activeSelf());
    EXPECT_TRUE(second->inFlight());
    EXPECT_EQ(w.pools->waitingCount(pool_names::kBullet), 0u);
    EXPECT_GT(second->transform().position().y, 20);

    w.Seconds(0.22);  // 0.5 s into the second flight
    EXPECT_FALSE(second->gameObject().activeSelf());
    EXPECT_EQ(w.pools->waitingCount(pool_names::kBullet), 1u);
    w.Seconds(1);
    EXPECT_EQ(w.pools->waitingCount(pool_names::kBullet), 1u);  // queued once, whatever runs out later
    GameObject* a = w.pools->GetObjectFromPool(pool_names::kBullet);
    GameObject* b = w.pools->GetObjectFromPool(pool_names::kBullet);
    EXPECT_NE(a, b);
}

TEST(BulletExpiry, AReusedBulletStartsFromRestAfterAnExpiredFlight) {
    WeaponWorld w(1);
    w.engine.Frame(0.02);
    Bullet* bullet = Shoot(Barrel(w, {0, 1, 0}, {0, 1, 0}), 25);
    bullet->timeToDestroy = 0.1f;
    w.Seconds(0.2);
    ASSERT_FALSE(bullet->gameObject().activeSelf());
    Bullet* again = Shoot(Barrel(w, {0, 1, 0}, {1, 0, 0}), 25);
    ASSERT_EQ(again, bullet);
    w.engine.Frame(0.02);
    ExpectNear(again->rb->velocity(), {100, 0, 0}, 1e-3f);  // the old upward speed is gone
}

}  // namespace
}  // namespace game
