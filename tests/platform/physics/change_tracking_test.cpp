// The world places only the colliders it was told have changed. Each case makes a change that reaches a
// collider indirectly (through an ancestor, a layer, an activation, a new parent or body) and looks, with a
// ray, at where the collider is afterwards.
#include "physics_fixture.h"

#include "platform/math/rotation.h"

#include <cmath>
#include <functional>
#include <limits>

namespace platform::physics_test {
namespace {

constexpr int kOther = 5;

class ChangeTracking : public PhysicsFixture {
  public:
    // For the cases' steps, which get the fixture by reference.
    using PhysicsFixture::Object;
    using PhysicsFixture::Steps;

  protected:
    // Where a ray along +X at height 1 first meets a solid collider on `layer`; NaN for no hit.
    float HitX(int layer = 0) {
        RaycastHit hit;
        LayerMask mask;
        mask.value = 1u << layer;
        if (!Physics::Raycast({-50, 1, 0}, {1, 0, 0}, &hit, 200, mask)) return std::nanf("");
        return hit.point.x;
    }
    // A unit box on a child object at `local` below `parent`.
    GameObject& BoxChild(GameObject& parent, const Vector3& local) {
        auto o = std::make_unique<GameObject>("Box");
        o->transform().SetLocalPosition(local);
        o->AddComponent<BoxCollider>();
        return parent.AddChild(std::move(o));
    }
};

TEST_F(ChangeTracking, CollidersFollowChangesMadeAboveOrAroundThem) {
    struct Case {
        const char* what;
        std::function<void(ChangeTracking&, GameObject& top, GameObject& box)> change;
        float hitX;  // NaN: the ray on layer 0 finds nothing
        int layer = 0;
    };
    const float none = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"the parent moved",
         [](ChangeTracking&, GameObject& top, GameObject&) {
             top.transform().SetLocalPosition({10, 0, 0});
         },
         12.5f},
        {"the parent moved twice, its pose read in between",
         [](ChangeTracking&, GameObject& top, GameObject&) {
             top.transform().SetLocalPosition({10, 0, 0});
             (void)top.transform().position();
             top.transform().SetLocalPosition({20, 0, 0});
         },
         22.5f},
        {"the parent turned half round",
         [](ChangeTracking&, GameObject& top, GameObject&) {
             top.transform().SetLocalRotation(QuaternionFromEuler({0, 180, 0}));
         },
         -3.5f},
        {"the parent scaled up",
         [](ChangeTracking&, GameObject& top, GameObject&) {
             top.transform().SetLocalScale({4, 1, 1});
         },
         10.0f},
        {"the box moved to another layer",
         [](ChangeTracking&, GameObject&, GameObject& box) { box.SetLayer(kOther); }, none},
        {"the box moved to another layer (seen on it)",
         [](ChangeTracking&, GameObject&, GameObject& box) { box.SetLayer(kOther); }, 2.5f, kOther},
        {"the parent moved while switched off, then back on",
         [](ChangeTracking& t, GameObject& top, GameObject&) {
             top.SetActive(false);
             t.Steps(1);
             top.transform().SetLocalPosition({10, 0, 0});
             t.Steps(1);
             top.SetActive(true);
         },
         12.5f},
        {"the box moved under another parent",
         [](ChangeTracking& t, GameObject&, GameObject& box) {
             GameObject& other = t.Object("Other", {-20, 0, 0});
             box.SetParent(&other, false);
         },
         -17.5f},
        {"a parent above a moved grandparent",
         [](ChangeTracking& t, GameObject& top, GameObject&) {
             GameObject& above = t.Object("Above", {0, 0, 0});
             top.SetParent(&above, true);
             (void)top.transform().position();
             above.transform().SetLocalPosition({-10, 0, 0});
         },
         -7.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& top = Object("Top", {0, 0, 0});
        GameObject& box = BoxChild(top, {3, 1, 0});
        Steps(1);
        ASSERT_NEAR(HitX(), 2.5f, 1e-3);
        c.change(*this, top, box);
        Steps(1);
        const float x = HitX(c.layer);
        if (std::isnan(c.hitX)) {
            EXPECT_TRUE(std::isnan(x)) << x;
        } else {
            EXPECT_NEAR(x, c.hitX, 1e-3);
        }
        GameObject* roots[] = {box.root(), top.root()};
        for (GameObject* gone : roots) {  // out of the next case's way
            if (!gone->activeSelf()) continue;
            gone->SetActive(false);
            engine.Destroy(*gone);
        }
        Steps(1);
    }
}

// A kinematic body moved every frame takes in a collider added below it, or moved below it from elsewhere,
// and carries it from then on; a collider whose object leaves the body stays where it was let go.
TEST_F(ChangeTracking, AColliderAddedToAMovingBodyMovesWithIt) {
    Rigidbody& body = BoxBody("Body", {0, 1, 0}, {1, 1, 1}, true);
    GameObject& carrier = body.gameObject();
    auto moveTo = [&](float x) {
        carrier.transform().SetLocalPosition({x, 1, 0});
        Steps(1);
    };
    moveTo(1);
    GameObject& added = BoxChild(carrier, {0, 0, -3});
    ASSERT_EQ(added.GetComponent<Collider>()->attachedRigidbody(), &body);
    for (float x = 2; x <= 6; ++x) moveTo(x);
    RaycastHit hit;
    // Along +X through the added box's row, which the body's own box does not reach.
    ASSERT_TRUE(Physics::Raycast({-50, 1, -3}, {1, 0, 0}, &hit, 200, LayerMask::Everything()));
    EXPECT_NEAR(hit.point.x, 5.5f, 0.02f);  // a body's shapes are hit with Bullet's collision margin
    EXPECT_EQ(hit.collider->gameObject().name(), "Box");

    added.SetParent(nullptr, true);
    GameObject& holder = Object("Holder", {0, 0, 0});
    GameObject& joining = BoxChild(holder, {7, 1, 3});
    moveTo(7);
    joining.SetParent(&carrier, true);
    moveTo(9);
    ASSERT_TRUE(Physics::Raycast({-50, 1, -3}, {1, 0, 0}, &hit, 200, LayerMask::Everything()));
    EXPECT_NEAR(hit.point.x, 5.5f, 1e-3);
    EXPECT_EQ(added.GetComponent<Collider>()->attachedRigidbody(), nullptr);
    EXPECT_EQ(joining.GetComponent<Collider>()->attachedRigidbody(), &body);
    ASSERT_TRUE(Physics::Raycast({-50, 1, 3}, {1, 0, 0}, &hit, 200, LayerMask::Everything()));
    EXPECT_NEAR(hit.point.x, 8.5f, 0.02f);
}

}  // namespace
}  // namespace platform::physics_test
