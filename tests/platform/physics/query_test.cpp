/*
 * Asks rays, sphere casts and overlap tests about a small fixed scene and compares the answers
 * with distances worked out by hand. SetUp places a floor, a solid box and a trigger between the
 * origin and that box, on two layers, so each query can be checked for its mask and for passing
 * through triggers. Some tests add round, turned or mesh colliders of their own. A collider moved
 * through its transform is looked up in the world after a step, while TouchesSphere is also asked
 * without one.
 */
#include "physics_fixture.h"

#include "platform/physics/mesh_collider.h"

#include <cmath>

namespace platform::physics_test {
namespace {

// Neither layer is 0, the builders' default, so a mask of layer 0 alone matches nothing that SetUp
// builds.
constexpr int kGround = 5, kNpc = 7;

class Queries : public PhysicsFixture {
  protected:
    void SetUp() override {
        Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, false, kGround);
        // The box fills x = 4.5 to 5.5 and y = 0 to 2; the distances below are measured to its
        // near face at x = 4.5.
        Box("Npc", {5, 1, 0}, {1, 2, 1}, false, kNpc);
        Box("Zone", {2, 1, 0}, {1, 4, 4}, true, kGround);  // a trigger on a ground layer
    }
    static LayerMask Mask(std::initializer_list<int> layers) {
        LayerMask m;
        // Each layer is one bit: layer 5 adds 32 and layer 7 adds 128.
        for (int l : layers) m.value |= 1u << l;
        return m;
    }
};

TEST_F(Queries, RaycastHitsTheFirstColliderOnTheMaskWithPointNormalAndDistance) {
    struct Case {
        LayerMask mask;
        const char* expected;  // nullptr: no hit
        float distance;
    };
    // The ray runs level at y = 1, above the floor. With the ground mask only the trigger lies in
    // its path, and that must not count as a hit.
    const Case cases[] = {
        {LayerMask::Everything(), "Npc", 4.5f},
        {Mask({kNpc}), "Npc", 4.5f},
        {Mask({kGround}), nullptr, 0},
        {Mask({0}), nullptr, 0},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = Physics::Raycast({0, 1, 0}, {1, 0, 0}, &hit, 50, c.mask);
        ASSERT_EQ(found, c.expected != nullptr) << c.mask.value;
        if (!found) continue;
        EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3);
        EXPECT_NEAR(hit.point.x, 4.5f, 1e-3);
        EXPECT_NEAR(hit.normal.x, -1, 1e-3);
    }
    RaycastHit down;
    // The direction is deliberately not of unit length; the hit must still land on the floor's
    // top.
    ASSERT_TRUE(Physics::Raycast({2, 10, 0}, {0, -3, 0}, &down, 100, Mask({kGround})));
    EXPECT_EQ(down.collider->gameObject().name(), "Floor");  // straight through the trigger
    EXPECT_NEAR(down.point.y, 0, 1e-3);
    EXPECT_NEAR(down.normal.y, 1, 1e-3);
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, 4.4f, LayerMask::Everything()));  // short of it
}

TEST_F(Queries, RaycastAllIsNearestFirstAndSkipsTriggers) {
    auto hits = Physics::RaycastAll({-5, 1, 0}, {1, 0, 0}, 100, LayerMask::Everything());
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider->gameObject().name(), "Npc");
    // Straight down from y = 10 the ray meets the box's top at y = 2, then the floor at y = 0,
    // which fixes the expected order.
    hits = Physics::RaycastAll({5, 10, 0}, {0, -1, 0}, 100, LayerMask::Everything());
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->gameObject().name(), "Npc");
    EXPECT_EQ(hits[1].collider->gameObject().name(), "Floor");
}

TEST_F(Queries, SphereCastReportsTheSurfacePointAndTheCentreDistance) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 1, 0}, 0.5f, {1, 0, 0}, &hit, 50, Mask({kNpc})));
    EXPECT_EQ(hit.collider->gameObject().name(), "Npc");
    // The distance is how far the centre travels: the face is at 4.5 and the radius is 0.5, so
    // contact comes after 4.0. The hit point lies on the face itself.
    EXPECT_NEAR(hit.distance, 4.0f, 0.01f);
    EXPECT_NEAR(hit.point.x, 4.5f, 0.01f);
    EXPECT_FALSE(Physics::SphereCast({0, 1, 0}, 0.5f, {1, 0, 0}, &hit, 50, Mask({kGround})));
}

TEST_F(Queries, OverlapAndCheckSphereFollowTheMaskAndIgnoreTriggers) {
    struct Case {
        Vector3 center;
        float radius;
        LayerMask mask;
        std::vector<std::string> expected;
    };
    // In the second row the sphere's lowest point is 0.3 - 0.4 = -0.1, just inside the floor. In
    // the third it reaches 0.5 past both the floor's top and the box's face.
    const Case cases[] = {
        {{2, 1, 0}, 0.4f, LayerMask::Everything(), {}},  // inside the trigger only
        {{2, 0.3f, 0}, 0.4f, LayerMask::Everything(), {"Floor"}},
        {{4, 0.5f, 0}, 1.0f, LayerMask::Everything(), {"Floor", "Npc"}},
        {{4, 0.5f, 0}, 1.0f, Mask({kNpc}), {"Npc"}},
        {{4, 1.5f, 0}, 0.49f, LayerMask::Everything(), {}},  // just short of the face at x = 4.5
        {{4, 1.5f, 0}, 0.51f, LayerMask::Everything(), {"Npc"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        for (Collider* col : Physics::OverlapSphere(c.center, c.radius, c.mask)) {
            names.push_back(col->gameObject().name());
        }
        // Comparing the vectors checks the order of the results as well as their names.
        EXPECT_EQ(names, c.expected) << c.center.x << "," << c.center.y << " r " << c.radius;
        EXPECT_EQ(Physics::CheckSphere(c.center, c.radius, c.mask), !c.expected.empty());
    }
}

TEST_F(Queries, NearMissesOfRoundShapesAreNotOverlaps) {
    auto o = std::make_unique<GameObject>("Pillar");
    o->transform().SetLocalPosition({-8, 1, 0});
    o->AddComponent<CapsuleCollider>();  // radius 0.5, upright
    engine.AddRoot(std::move(o));
    // The capsule's side is at x = -7.5: spheres of radius 0.5 reaching 2 cm short of it and 2 cm into it.
    EXPECT_FALSE(Physics::CheckSphere({-6.98f, 1, 0}, 0.5f, LayerMask::Everything()));
    EXPECT_TRUE(Physics::CheckSphere({-7.02f, 1, 0}, 0.5f, LayerMask::Everything()));
}

TEST_F(Queries, BodyCollidersAreHitWithTheirBodyAndMovedCollidersAreFoundWhereTheyAre) {
    // A kinematic body does not fall, so the crate stays where its transform puts it.
    auto& crate = BoxBody("Crate", {-5, 1, 0}, {1, 1, 1}, true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-10, 1, 0}, {1, 0, 0}, &hit, 100, LayerMask::Everything()));
    EXPECT_EQ(hit.rigidbody, &crate);
    crate.transform().SetPosition({-5, 1, 8});
    Steps(1);
    ASSERT_TRUE(Physics::Raycast({-10, 1, 8}, {1, 0, 0}, &hit, 100, LayerMask::Everything()));
    EXPECT_EQ(hit.rigidbody, &crate);
    // A range of 9 ends at x = -1, beyond the crate's old place but short of the trigger and the
    // box, so only a crate left behind could be hit.
    EXPECT_FALSE(Physics::Raycast({-10, 1, 0}, {1, 0, 0}, 9, LayerMask::Everything()));
}

TEST_F(Queries, OneColliderTouchesASphereWhereItsTransformIsNow) {
    auto& wall = Box("Wall", {0, 1, 10}, {4, 2, 0.5f});
    // The turn is applied after the wall has joined the engine, so the answers below depend on the
    // collider following its transform.
    wall.transform().SetLocalRotation(QuaternionFromEuler({0, 45, 0}));
    auto pillar = std::make_unique<GameObject>("Pillar");
    pillar->transform().SetLocalPosition({-8, 1, 0});
    auto& capsule = pillar->AddComponent<CapsuleCollider>();  // radius 0.5, height 2, upright
    engine.AddRoot(std::move(pillar));
    auto ball = std::make_unique<GameObject>("Ball");
    ball->transform().SetLocalPosition({8, 1, 0});
    auto& sphere = ball->AddComponent<SphereCollider>();
    engine.AddRoot(std::move(ball));
    auto slab = std::make_unique<GameObject>("Slab");
    slab->transform().SetLocalPosition({0, 0, -10});
    auto& mesh = slab->AddComponent<MeshCollider>();
    // A flat square at y = 0, 2 units on a side, with both triangles facing up.
    mesh.SetMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {0, 2, 1, 0, 3, 2});
    engine.AddRoot(std::move(slab));
    Steps(1);

    struct Case {
        const char* label;
        const Collider* collider;
        Vector3 center;
        float radius;
        bool touches;
    };
    // Centres are given in the wall's own space, where it is 0.25 deep and 2 long each way from
    // the middle. A centre 1.25 out is 1.0 from the face, so radius 1.05 touches and 0.95 does
    // not.
    const Transform& w = wall.transform();
    // The capsule's top is at y = 2, so a centre at 2.9 is 0.9 away and one at 3.1 is 1.1 away,
    // either side of radius 1. The last row shows that a zero radius touches nothing, even at the
    // sphere's own centre.
    const Case cases[] = {
        {"box face", &wall, w.TransformPoint({0, 0, -1.25f}), 1.05f, true},
        {"box short of face", &wall, w.TransformPoint({0, 0, -1.25f}), 0.95f, false},
        {"box turned end", &wall, w.TransformPoint({2.5f, 0, 0}), 0.6f, true},
        {"box beyond turned end", &wall, w.TransformPoint({2.7f, 0, 0}), 0.6f, false},
        {"capsule side", &capsule, {-6.98f, 1, 0}, 0.5f, false},
        {"capsule side touching", &capsule, {-7.02f, 1, 0}, 0.5f, true},
        {"capsule cap", &capsule, {-8, 2.9f, 0}, 1.0f, true},
        {"capsule above cap", &capsule, {-8, 3.1f, 0}, 1.0f, false},
        {"sphere", &sphere, {8, 2.9f, 0}, 1.5f, true},
        {"sphere apart", &sphere, {8, 3.1f, 0}, 1.5f, false},
        {"mesh", &mesh, {0.5f, 0.4f, -10}, 0.5f, true},
        {"mesh above", &mesh, {0.5f, 0.6f, -10}, 0.5f, false},
        {"zero radius", &sphere, {8, 1, 0}, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.collider->TouchesSphere(c.center, c.radius), c.touches) << c.label;

    // A move made since the last step counts at once; a collider out of the world touches nothing.
    sphere.transform().SetPosition({8, 10, 0});
    // No step has run since the move. The centres are 1 apart and the radii add up to 0.5 + 0.6 =
    // 1.1, so they touch.
    EXPECT_TRUE(sphere.TouchesSphere({8, 11, 0}, 0.6f));
    EXPECT_FALSE(sphere.TouchesSphere({8, 1, 0}, 0.6f));
    sphere.gameObject().SetActive(false);
    // The query is centred on the sphere itself, so only its being inactive can make the answer
    // false.
    EXPECT_FALSE(sphere.TouchesSphere({8, 10, 0}, 1));
}

}  // namespace
}  // namespace platform::physics_test
