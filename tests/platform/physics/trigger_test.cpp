/*
 * Checks when trigger colliders report that something entered or left, and who is told. Tests
 * attach listeners to chosen objects, move things by transform, velocity or controller, run steps
 * and compare the shared log with the exact list expected. Reports are written during steps, so
 * each move needs at least one before the log is read. The comparison covers order and count, so a
 * repeated or missing event fails too.
 */
#include "physics_fixture.h"

namespace platform::physics_test {
namespace {

using Strings = std::vector<std::string>;

class Triggers : public PhysicsFixture {};

TEST_F(Triggers, KinematicBodyEntersAndLeavesAStaticTriggerBothSidesHearIt) {
    auto& zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    Listen(zone.gameObject());
    auto& body = BoxBody("Mover", {5, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
    Listen(body.gameObject());
    Steps(2);
    EXPECT_TRUE(log.empty());
    body.transform().SetPosition({0.5f, 0, 0});
    Steps(1);
    // Both objects have a listener, and the trigger's own side is expected to hear first.
    EXPECT_EQ(log, (Strings{"Zone Enter:Mover", "Mover Enter:Zone"}));
    log.clear();
    Steps(3);  // staying inside says nothing
    EXPECT_TRUE(log.empty());
    body.transform().SetPosition({-5, 0, 0});
    Steps(1);
    EXPECT_EQ(log, (Strings{"Zone Exit:Mover", "Mover Exit:Zone"}));
}

TEST_F(Triggers, ABodyJustOutsideATriggerIsNotInIt) {
    auto& zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    Listen(zone.gameObject());
    auto o = std::make_unique<GameObject>("Ball");
    // The zone reaches x = 1 and the ball's radius is 0.5, so they touch at 1.5. This leaves a gap
    // of 0.01, and 1.49 below an overlap of 0.01; a collision margin counted as overlap would
    // report too early.
    o->transform().SetLocalPosition({1.51f, 0, 0});
    o->AddComponent<Rigidbody>().isKinematic = true;
    o->AddComponent<SphereCollider>().SetRadius(0.5f);
    GameObject& ball = engine.AddRoot(std::move(o));
    Steps(3);
    EXPECT_TRUE(log.empty());
    ball.transform().SetPosition({1.49f, 0, 0});
    Steps(1);
    EXPECT_EQ(log, (Strings{"Zone Enter:Ball"}));
}

TEST_F(Triggers, DynamicBodyFallsThroughATriggerOntoTheGround) {
    Ground();
    auto& zone = Box("Zone", {0, 3, 0}, {4, 1, 4}, true);
    Listen(zone.gameObject());
    SphereBody("Ball", {0, 6, 0}, 0.25f);
    // Two seconds are enough to pass the zone, which spans y 2.5 to 3.5, and land. At rest the
    // ball's top is at 0.5, well clear of it.
    Steps(100);
    EXPECT_EQ(log, (Strings{"Zone Enter:Ball", "Zone Exit:Ball"}));
}

TEST_F(Triggers, CapsuleMoverWalkingInAndOut) {
    Ground();
    auto& zone = Box("Zone", {3, 1, 0}, {1, 2, 1}, true);
    Listen(zone.gameObject());
    auto& player = Object("Player", {0, 0.05f, 0});
    auto& mover = player.AddComponent<CharacterController>();
    for (int i = 0; i < 60; ++i) {
        // Sixty moves of 0.1 m cover 6 m, right across the zone from x 2.5 to 3.5. The small
        // downward part holds the mover on the ground. The player is given no Rigidbody here: its
        // controller alone must set off the trigger.
        mover.Move({0.1f, -0.05f, 0});
        Steps(1);
    }
    EXPECT_EQ(log, (Strings{"Zone Enter:Player", "Zone Exit:Player"}));
}

TEST_F(Triggers, MovingTriggerOnAKinematicBodyMeetsStaticColliders) {
    Box("Wall", {3, 0, 0}, {1, 2, 2});
    auto& sensor = BoxBody("Sensor", {0, 0, 0}, {1, 1, 1}, true, true);
    Listen(sensor.gameObject());
    Steps(1);
    // The sensor now spans x 2.3 to 3.3 and overlaps the wall, which starts at 2.5. At x = 6 it is
    // clear again. Here the trigger is what moves and the solid collider is static.
    sensor.transform().SetPosition({2.8f, 0, 0});
    Steps(1);
    sensor.transform().SetPosition({6, 0, 0});
    Steps(1);
    EXPECT_EQ(log, (Strings{"Sensor Enter:Wall", "Sensor Exit:Wall"}));
}

TEST_F(Triggers, TwoStaticCollidersNeverReportEvenWhenMovedIntoEachOther) {
    auto& zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    Listen(zone.gameObject());
    auto& crate = Box("Crate", {5, 0, 0}, {1, 1, 1});
    Listen(crate.gameObject());
    Steps(1);
    // The crate ends up fully inside the zone, but neither object has a body, so the pair stays
    // silent.
    crate.transform().SetPosition({0, 0, 0});
    Steps(3);
    EXPECT_TRUE(log.empty());
}

TEST_F(Triggers, DeactivatedOrDestroyedColliderLeavesSilentlyAndReactivatedEntersAgain) {
    auto& zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    Listen(zone.gameObject());
    auto& a = BoxBody("A", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
    auto& b = BoxBody("B", {0.2f, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
    Steps(1);
    EXPECT_EQ(log, (Strings{"Zone Enter:A", "Zone Enter:B"}));
    log.clear();
    // Leaving by deactivation or destruction gives no Exit, unlike moving out. The overlap must
    // still be forgotten, or the reactivated body would not be reported as entering again.
    a.gameObject().SetActive(false);
    engine.Destroy(b.gameObject());
    Steps(3);
    EXPECT_TRUE(log.empty());
    a.gameObject().SetActive(true);
    Steps(1);
    EXPECT_EQ(log, (Strings{"Zone Enter:A"}));
}

TEST_F(Triggers, BulletFastBodyThroughAThinTriggerEntersAndLeavesExactlyOnce) {
    auto& gate = Box("Gate", {10, 0, 0}, {0.1f, 4, 4}, true);
    Listen(gate.gameObject());
    auto& bullet = SphereBody("Bullet", {0, 0, 0}, 0.05f);
    bullet.useGravity = false;
    // At 8 m a step the bullet ends its first steps at x = 8 and 16, on either side of the 0.1 m
    // gate. No end position overlaps it, so the path between them has to be tested.
    bullet.SetVelocity({400, 0, 0});
    Steps(10);
    EXPECT_EQ(log, (Strings{"Gate Enter:Bullet", "Gate Exit:Bullet"}));
}

TEST_F(Triggers, ChildTriggerOfABodyReportsToTheBodyRootOncePerBehaviour) {
    auto root = std::make_unique<GameObject>("Car");
    root->AddComponent<Rigidbody>().isKinematic = true;
    root->AddComponent<BoxCollider>();
    auto child = std::make_unique<GameObject>("HitVolume");
    child->AddComponent<BoxCollider>().SetTrigger(true);
    root->AddChild(std::move(child));
    GameObject& car = engine.AddRoot(std::move(root));
    Listen(car);
    // The root gets its listener first, yet the child is expected first in the log: the order
    // follows the trigger and then its body, not the order of listening.
    Listen(*car.Find("HitVolume"));
    Box("Pedestrian", {10, 0, 0}, {0.5f, 2, 0.5f});
    Steps(1);
    // The car's boxes now span x 9 to 10 and overlap the pedestrian, which starts at 9.75.
    car.transform().SetPosition({9.5f, 0, 0});
    Steps(1);
    // The car's own box is solid against a static box (no report); its child trigger tells itself and the
    // root.
    EXPECT_EQ(log, (Strings{"HitVolume Enter:Pedestrian", "Car Enter:Pedestrian"}));
}

}  // namespace
}  // namespace platform::physics_test
