/*
 * Checks how a Rigidbody's velocity, position and transform respond to forces, constraints, mode
 * switches and reactivation, mostly against values worked out by hand. The tests build bodies
 * through the fixture, advance the engine by frames and then read the body and its transform. One
 * physics step is 0.02 s, and shorter frames add up until they make one. The loops over cases
 * destroy their body and run a zero-length frame before building the next, since a destroyed
 * object goes at the end of a frame.
 */
#include "physics_fixture.h"

#include <algorithm>
#include <cmath>

namespace platform::physics_test {
namespace {

class Bodies : public PhysicsFixture {};

TEST_F(Bodies, LinearDragFollowsTheGrenadeFormulaEveryStepForTwoSeconds) {
    for (float drag : {0.0f, 0.5f, 3.0f, 60.0f}) {
        auto& body = SphereBody("Grenade", {0, 100, 0}, 0.1f);
        body.drag = drag;
        body.AddForce({6, 8, 2}, ForceMode::VelocityChange);
        Vector3 v(6, 8, 2), x(0, 100, 0);
        // The share of velocity kept after a step: 0.99 for drag 0.5 and 0.94 for drag 3. Drag 60
        // gives 1 - 1.2 = -0.2, which the clamp turns into 0, so the body stops dead instead of
        // reversing.
        const float dt = 0.02f, keep = std::clamp(1 - drag * dt, 0.0f, 1.0f);
        for (int step = 0; step < 100; ++step) {
            engine.Frame(dt);
            // The order matters: gravity is added first, drag then scales the sum, and the
            // position moves with the new velocity. Without drag the first step gives y speed 8 -
            // 0.1962 = 7.8038 and height 100.156.
            v = (v + Vector3(0, -9.81f, 0) * dt) * keep;
            x += v * dt;
            ASSERT_NEAR(body.velocity().x, v.x, 1e-4) << "drag " << drag << " step " << step;
            ASSERT_NEAR(body.velocity().y, v.y, 1e-4) << "drag " << drag << " step " << step;
            ASSERT_NEAR(body.position().y, x.y, 1e-3) << "drag " << drag << " step " << step;
        }
        engine.Destroy(body.gameObject());
        engine.Frame(0);
    }
}

TEST_F(Bodies, ExplosionPushesFromTheLoweredCentreFallingLinearlyToNothingAtTheRadius) {
    struct Case {
        Vector3 at;
        float expectedSpeed;  // force 10, radius 5, mass 1, impulse
    };
    const Vector3 center(0, 0, 0);
    // Speed is 10 * (1 - distance / 5), with the distance taken from the real centre, not the
    // lowered one: 1 m gives 8, 2.5 m gives 5, and just past 5 m gives nothing.
    const Case cases[] = {
        {{1, 0, 0}, 8}, {{2.5f, 0, 0}, 5}, {{0, 0, 4}, 2}, {{4.99f, 0, 0}, 0.02f}, {{5.01f, 0, 0}, 0}};
    for (const Case& c : cases) {
        auto& body = SphereBody("Crate", c.at, 0.2f);
        body.useGravity = false;
        body.AddExplosionForce(10, center, 5, 1, ForceMode::Impulse);
        // Read with no frame in between, so the impulse must show in the velocity at once.
        const Vector3 v = body.velocity();
        EXPECT_NEAR(glm::length(v), c.expectedSpeed, 1e-3) << c.at.x << "," << c.at.z;
        // A zero velocity has no direction and cannot be normalised, so the case outside the
        // radius stops at the speed check.
        if (c.expectedSpeed > 0) {
            // Direction from (0, -1, 0), the centre lowered by the upward modifier.
            const Vector3 dir = glm::normalize(c.at - Vector3(0, -1, 0));
            EXPECT_NEAR(glm::dot(glm::normalize(v), dir), 1, 1e-4);
        }
        engine.Destroy(body.gameObject());
        engine.Frame(0);
    }
}

TEST_F(Bodies, FreezeEverythingThenNothingLeavesTheBodyFree) {
    auto& body = SphereBody("Ball", {0, 10, 0}, 0.2f);
    body.constraints = RigidbodyConstraints::FreezeAll;
    Steps(10);
    EXPECT_NEAR(body.position().y, 10, 1e-5);
    body.constraints = RigidbodyConstraints::None;
    body.AddForce({1, 0, 0}, ForceMode::VelocityChange);
    // Ten free steps drop the body by about 0.216 m and carry it 0.2 m along x, which clears both
    // limits below.
    Steps(10);
    EXPECT_LT(body.position().y, 9.9f);
    EXPECT_GT(body.position().x, 0.15f);
    // Set while the body is falling at about 2 m/s, so the freeze must cancel motion already under
    // way, not just hold back gravity.
    body.constraints = RigidbodyConstraints::FreezePositionY;
    const float y = body.position().y;
    Steps(5);
    EXPECT_NEAR(body.position().y, y, 1e-5);
}

TEST_F(Bodies, KinematicToDynamicAndBackKeepsThePoseAndDynamicDrivesTheTransform) {
    auto& body = BoxBody("Grenade", {0, 5, 0}, {0.2f, 0.2f, 0.2f}, true);
    Steps(3);
    body.transform().SetPosition({1, 6, 2});  // carried in the hand
    Steps(1);
    EXPECT_EQ(body.position(), Vector3(1, 6, 2));
    body.isKinematic = false;
    // No step has run since the switch, so this catches a pose lost in the change itself; a later
    // check could not tell it from falling.
    EXPECT_NEAR(glm::length(body.position() - Vector3(1, 6, 2)), 0, 1e-5);
    Steps(5);
    EXPECT_LT(body.transform().position().y, 6);
    EXPECT_EQ(body.transform().position(), body.position());
    const Vector3 fallen = body.position();
    // The body still has its falling speed here. Once kinematic it must neither coast on nor jump
    // back to where it was before the fall.
    body.isKinematic = true;
    Steps(5);
    EXPECT_NEAR(glm::length(body.position() - fallen), 0, 1e-5);
    EXPECT_NEAR(glm::length(body.transform().position() - fallen), 0, 1e-5);
}

TEST_F(Bodies, ChildCollidersBelongToTheBodyAndFallWithIt) {
    Ground();
    auto root = std::make_unique<GameObject>("Cart");
    root->transform().SetLocalPosition({0, 3, 0});
    root->AddComponent<Rigidbody>();
    auto wheel = std::make_unique<GameObject>("Wheel");
    wheel->transform().SetLocalPosition({0, -0.5f, 0});
    // The only collider sits on the child. Its lowest point is 0.5 + 0.5 = 1 m below the root, so
    // with the ground's top at 0 the cart rests at y = 1.
    wheel->AddComponent<SphereCollider>().SetRadius(0.5f);
    root->AddChild(std::move(wheel));
    GameObject& cart = engine.AddRoot(std::move(root));
    Steps(100);
    EXPECT_EQ(cart.Find("Wheel")->GetComponent<SphereCollider>()->attachedRigidbody(),
              cart.GetComponent<Rigidbody>());
    EXPECT_NEAR(cart.transform().position().y, 1.0f, 0.05f);  // resting on the wheel
}

TEST_F(Bodies, InterpolationShowsABlendUntilTheNextFrameButGameplayReadsTheBody) {
    auto& body = SphereBody("Ball", {0, 10, 0}, 0.2f);
    body.useGravity = false;
    body.interpolation = RigidbodyInterpolation::Interpolate;
    body.SetVelocity({1, 0, 0});
    engine.Frame(0.02);
    engine.Frame(0.01);  // no step: the transform shows half way between the last two steps
    EXPECT_NEAR(body.position().x, 0.02f, 1e-5);
    EXPECT_NEAR(body.transform().position().x, 0.01f, 1e-5);
    // The two half frames add up to the second step, which takes the body from 0.02 to 0.04. Had
    // it started from the blended 0.01 shown by the transform, it would end at 0.03.
    engine.Frame(0.01);  // a step again; the blend did not leak into the simulation
    EXPECT_NEAR(body.position().x, 0.04f, 1e-5);
}

}  // namespace
}  // namespace platform::physics_test

namespace platform::physics_test {

// A pooled bullet: it flies, is put away (deactivated), taken out again and placed at a new barrel. The body
// must start from the new place, not from where it last stopped.
TEST_F(Bodies, AReactivatedDynamicBodyMovedByTheGameStartsWhereItWasPut) {
    Rigidbody& body = SphereBody("bullet", {0, 5, 0}, 0.05f);
    body.useGravity = false;
    for (int i = 0; i < 5; ++i) engine.Frame(0.02);
    body.SetVelocity({10, 0, 0});
    for (int i = 0; i < 5; ++i) engine.Frame(0.02);
    EXPECT_GT(body.position().x, 0.5f);
    body.gameObject().SetActive(false);
    engine.Frame(0.02);
    body.gameObject().SetActive(true);
    // Moved after reactivation but before the next frame, so the step must take up the new
    // transform rather than the pose the body had when it was put away.
    body.transform().SetPosition({-20, 3, 7});
    engine.Frame(0.02);
    // The tolerance leaves room for one step at the old 10 m/s, which is 0.2 m.
    EXPECT_NEAR(body.position().x, -20, 0.25f);
    EXPECT_NEAR(body.position().z, 7, 1e-3f);
    EXPECT_NEAR(body.transform().position().x, -20, 0.25f);
}

}  // namespace platform::physics_test
