/*
 * Walks a character mover over boxes and triangle-mesh ramps in small moves, then checks where it
 * ends up and what contact it reports. SetUp lays ground with its top at y = 0 and places the
 * mover just above it. Tests add the obstacles they need and mostly call Walk, which follows each
 * horizontal move with a press down and one engine frame. Where one test runs several cases, it
 * resets the mover's position and destroys the obstacle between them.
 */
#include "physics_fixture.h"

#include "platform/physics/mesh_collider.h"

#include <cmath>

namespace platform::physics_test {
namespace {

// Walks a capsule mover the way the player does: a horizontal move and a small downward press each frame.
class Mover : public PhysicsFixture {
  protected:
    CharacterController* mover = nullptr;
    void SetUp() override {
        Ground();
        mover = &Object("Player", {0, 0.02f, 0}).AddComponent<CharacterController>();
    }
    void Walk(const Vector3& perFrame, int frames, float press = -0.04f) {
        for (int i = 0; i < frames; ++i) {
            mover->Move(perFrame);
            mover->Move({0, press, 0});
            engine.Frame(0.02);
        }
    }
    Vector3 at() const { return mover->transform().position(); }
    // A wedge rising along +x at `degrees`, starting at x = `from`, as a triangle mesh.
    void Ramp(float degrees, float from) {
        // The ramp covers 10 units of ground, so it ends about 3.64 high at 20 degrees and about
        // 17.3 high at 60.
        const float run = 10, rise = run * std::tan(glm::radians(degrees));
        auto o = std::make_unique<GameObject>("Ramp");
        auto& mesh = o->AddComponent<MeshCollider>();
        // The corners are wound so that both triangles' normals point up and back towards the
        // approaching mover.
        mesh.SetMesh({{from, 0, -5}, {from, 0, 5}, {from + run, rise, 5}, {from + run, rise, -5}},
                     {0, 1, 2, 0, 2, 3});
        engine.AddRoot(std::move(o));
    }
};

TEST_F(Mover, WalksOnFlatGroundWithoutDriftOrJitter) {
    Walk({0.1f, 0, 0}, 50);
    EXPECT_NEAR(at().x, 5, 1e-3);
    const float y = at().y;
    EXPECT_NEAR(y, mover->skinWidth, 0.01f);
    EXPECT_TRUE(mover->isGrounded());
    for (int i = 0; i < 20; ++i) {
        // A standing frame still presses 0.04 down, so an unchanged height shows that the presses
        // do not add up.
        Walk({0, 0, 0}, 1);
        EXPECT_FLOAT_EQ(at().y, y);
    }
}

TEST_F(Mover, SlidesAlongAWallMetAtFortyFiveDegrees) {
    Box("Wall", {3, 1, 0}, {0.2f, 2, 40});
    Walk({0.1f, 0, 0.1f}, 60);
    EXPECT_LT(at().x, 3 - 0.1f - mover->radius() + 1e-3f);  // never into the wall
    EXPECT_GT(at().x, 3 - 0.1f - mover->radius() - 0.05f);  // pressed against it
    EXPECT_GT(at().z, 5.5f);                                // and slid along it
    EXPECT_TRUE(mover->collisionFlags() & CollisionFlags::Below);
}

TEST_F(Mover, ClimbsAStepBelowTheStepOffsetAndStopsAtOneAbove) {
    struct Case {
        float stepHeight;
        bool climbs;
    };
    for (Case c : {Case{0.2f, true}, Case{0.29f, true}, Case{0.4f, false}, Case{1.0f, false}}) {
        // Centring the box at half its height stands it on the ground, near face at x = 2.
        // Unblocked, the 41 steps of 0.1 would reach x = 4.1.
        auto& step = Box("Step", {4, c.stepHeight / 2, 0}, {4, c.stepHeight, 4});
        mover->transform().SetPosition({0, 0.02f, 0});
        Walk({0.1f, 0, 0}, 1);  // grounded first
        Walk({0.1f, 0, 0}, 40);
        if (c.climbs) {
            EXPECT_GT(at().x, 3.5f) << c.stepHeight;
            EXPECT_NEAR(at().y, c.stepHeight + mover->skinWidth, 0.02f) << c.stepHeight;
        } else {
            EXPECT_LT(at().x, 2 - mover->radius() + 0.05f)
                << c.stepHeight;  // the rounded foot may reach past the face
            EXPECT_LT(at().y, 0.05f) << c.stepHeight;
        }
        engine.Destroy(step.gameObject());
        engine.Frame(0);
    }
}

TEST_F(Mover, WalksUpAGentleSlopeButNotOneSteeperThanTheLimit) {
    for (float degrees : {20.0f, 60.0f}) {
        Ramp(degrees, 2);
        mover->transform().SetPosition({0, 0.02f, 0});
        Walk({0.1f, 0, 0}, 60);
        if (degrees < mover->slopeLimit) {
            EXPECT_GT(at().x, 4) << degrees;
            EXPECT_GT(at().y, 0.5f) << degrees;
        } else {
            // A 60 degree ramp is about 0.35 high at x = 2.2, so the two bounds allow only its
            // very foot.
            EXPECT_LT(at().x, 2.2f) << degrees;
            EXPECT_LT(at().y, 0.35f) << degrees;
        }
        engine.Destroy(*engine.FindGameObject("Ramp"));
        engine.Frame(0);
    }
}

TEST_F(Mover, WalksOffALedgeAndIsNoLongerGrounded) {
    auto& roof = Box("Roof", {0, 4.5f, 0}, {4, 1, 4});
    (void)roof;
    mover->transform().SetPosition({0, 5.02f, 0});
    Walk({0.1f, 0, 0}, 1);
    EXPECT_TRUE(mover->isGrounded());
    Walk({0.1f, 0, 0}, 30, 0);  // no gravity from the caller: it stays at the roof's height in the air
    EXPECT_GT(at().x, 2.5f);
    EXPECT_FALSE(mover->isGrounded());
    float vy = 0;
    // The 80 frames last 1.6 s and the fall of 5 units takes about 1 s, so the rest push ever
    // harder against the ground.
    for (int i = 0; i < 80; ++i) {
        vy -= 9.81f * 0.02f;
        mover->Move({0, vy * 0.02f, 0});
        engine.Frame(0.02);
    }
    EXPECT_NEAR(at().y, mover->skinWidth, 0.01f);
    EXPECT_TRUE(mover->isGrounded());
}

TEST_F(Mover, NeverTunnelsThroughAThinWallAtAnySpeed) {
    Box("Sheet", {3, 1, 0}, {0.01f, 2, 10});
    // One move of 20 units crosses the whole sheet, so comparing only start and end positions
    // would not notice it.
    mover->Move({20, 0, 0});
    EXPECT_LT(at().x, 3 - mover->radius());
    EXPECT_TRUE(mover->collisionFlags() & CollisionFlags::Sides);
}

}  // namespace
}  // namespace platform::physics_test
