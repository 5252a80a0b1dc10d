/*
 * Runs bodies into colliders and checks which collision messages arrive, in what order and with
 * what contact data. Listeners are attached before the first step, so the shared log holds the
 * whole exchange.
 */
#include "physics_fixture.h"

namespace platform::physics_test {
namespace {

class Collisions : public PhysicsFixture {};

TEST_F(Collisions, BulletAt400MetresPerSecondStopsAtAThinWallWithTheContactOnItsFace) {
    auto& wall = Box("Wall", {20, 0, 0}, {0.2f, 4, 4});
    Listen(wall.gameObject());
    auto& bullet = SphereBody("Bullet", {0, 0, 0}, 0.05f);
    bullet.useGravity = false;
    bullet.mass = 0.01f;
    Listener& hits = Listen(bullet.gameObject());
    // The mass must be set first: 4 / 0.01 gives 400 m/s, which is 8 units per 0.02 s step against
    // a wall 0.2 thick.
    bullet.AddForce({4, 0, 0}, ForceMode::Impulse);  // 400 m/s
    EXPECT_NEAR(bullet.velocity().x, 400, 1e-3);
    Steps(10);
    ASSERT_EQ(hits.collisions.size(), 1u);
    const Collision& c = hits.collisions[0];
    EXPECT_EQ(c.collider, &wall);
    ASSERT_GE(c.contactCount(), 1u);
    EXPECT_NEAR(c.GetContact(0).point.x, 19.9f, 0.01f);  // the wall's near face
    EXPECT_NEAR(c.GetContact(0).normal.x, -1, 1e-3);     // out of the wall, towards the bullet
    EXPECT_NEAR(c.relativeVelocity.x, 400, 1);
    EXPECT_LT(bullet.position().x, 19.9f);
    // Both sides hear it, the earlier-registered collider first.
    EXPECT_EQ(log, (std::vector<std::string>{"Wall Hit:Bullet", "Bullet Hit:Wall"}));
}

TEST_F(Collisions, KinematicAgainstStaticNeverCollidesButABoxLandingOnTheGroundDoesOnce) {
    auto& ground = Ground();
    Listen(ground.gameObject());
    // The lift spans y = -0.3 to 0.7, so it overlaps the ground from the start, yet the log must
    // stay silent about it.
    auto& kinematic = BoxBody("Lift", {0, 0.2f, 5}, {1, 1, 1}, true);
    Listen(kinematic.gameObject());
    BoxBody("Crate", {0, 2, 0}, {1, 1, 1}, false);
    Steps(80);
    EXPECT_EQ(log, (std::vector<std::string>{"Ground Hit:Crate"}));
}

}  // namespace
}  // namespace platform::physics_test
