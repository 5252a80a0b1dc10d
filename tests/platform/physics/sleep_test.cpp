#include "physics_fixture.h"

#include "platform/physics/bullet_parts.h"
#include "platform/physics/character_joint.h"

#include <functional>

namespace platform::physics_test {
namespace {

class Sleeping : public PhysicsFixture {
  protected:
    // Three 1 m boxes stacked on the ground, left to come to rest.
    std::vector<Rigidbody*> Stack() {
        Ground();
        std::vector<Rigidbody*> boxes;
        for (int i = 0; i < 3; ++i) {
            boxes.push_back(&BoxBody("Box" + std::to_string(i), {0, 0.5f + 1.0f * static_cast<float>(i), 0},
                                     {1, 1, 1}, false));
        }
        return boxes;
    }
    bool AllSleeping(const std::vector<Rigidbody*>& bodies) {
        return std::all_of(bodies.begin(), bodies.end(), [](const Rigidbody* b) { return b->IsSleeping(); });
    }
    int StepsUntilAsleep(const std::vector<Rigidbody*>& bodies, int limit) {
        for (int i = 1; i <= limit; ++i) {
            Steps(1);
            if (AllSleeping(bodies)) return i;
        }
        return -1;
    }
};

TEST_F(Sleeping, ARestingStackFallsAsleepWithoutRebuildsAndStaysPut) {
    const std::vector<Rigidbody*> stack = Stack();
    Steps(1);
    EXPECT_FALSE(AllSleeping(stack));
    const uint64_t rebuilds = world().rebuildCount();
    // Bullet puts a body to sleep after two seconds under its thresholds: 100 steps, plus settling.
    const int asleepAfter = StepsUntilAsleep(stack, 400);
    ASSERT_GT(asleepAfter, 0);
    EXPECT_GE(asleepAfter, 99);
    const float topY = stack[2]->transform().position().y;
    EXPECT_NEAR(topY, 2.5f, 0.05f);
    Steps(100);
    EXPECT_TRUE(AllSleeping(stack));
    EXPECT_EQ(stack[2]->transform().position().y, topY);
    EXPECT_EQ(stack[2]->velocity(), Vector3(0, 0, 0));  // no gravity piled up while asleep
    EXPECT_EQ(world().rebuildCount(), rebuilds);
    EXPECT_EQ(world().sleepingBodyCount(), 3u);
}

// What wakes a sleeping stack, and what it does then. `topMoves` says where the top box must end up.
TEST_F(Sleeping, AStackWakesOnAnImpulseATeleportAndWhenTheBodyUnderItGoes) {
    struct Case {
        const char* name;
        std::function<void(std::vector<Rigidbody*>&)> act;
        std::function<void(const Vector3& topBefore, const Vector3& topAfter)> expect;
    };
    const std::vector<Case> cases = {
        {"impulse on the top box",
         [](std::vector<Rigidbody*>& s) {
             s[2]->AddForce({3, 0, 0}, ForceMode::Impulse);
         },
         [](const Vector3& before, const Vector3& after) { EXPECT_GT(after.x, before.x + 0.5f); }},
        {"middle box teleported away",
         [](std::vector<Rigidbody*>& s) {
             s[1]->transform().SetPosition({5, 0.5f, 0});
         },
         [](const Vector3& before, const Vector3& after) { EXPECT_NEAR(after.y, before.y - 1, 0.1f); }},
        {"bottom box destroyed",
         [](std::vector<Rigidbody*>& s) { Engine::Current().Destroy(s[0]->gameObject()); },
         [](const Vector3& before, const Vector3& after) { EXPECT_NEAR(after.y, before.y - 1, 0.1f); }},
        {"bottom box disabled", [](std::vector<Rigidbody*>& s) { s[0]->gameObject().SetActive(false); },
         [](const Vector3& before, const Vector3& after) { EXPECT_NEAR(after.y, before.y - 1, 0.1f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine fresh;  // each case on a world of its own
        PhysicsWorld& w = fresh.Service<PhysicsWorld>();
        auto box = [&](const char* name, const Vector3& at, const Vector3& size, bool body) -> Rigidbody* {
            auto o = std::make_unique<GameObject>(name);
            o->transform().SetLocalPosition(at);
            Rigidbody* rb = body ? &o->AddComponent<Rigidbody>() : nullptr;
            o->AddComponent<BoxCollider>().SetSize(size);
            fresh.AddRoot(std::move(o));
            return rb;
        };
        box("Ground", {0, -0.5f, 0}, {200, 1, 200}, false);
        std::vector<Rigidbody*> stack;
        for (int i = 0; i < 3; ++i)
            stack.push_back(box("Box", {0, 0.5f + static_cast<float>(i), 0}, {1, 1, 1}, true));
        for (int i = 0;
             i < 400 && !(stack[0]->IsSleeping() && stack[1]->IsSleeping() && stack[2]->IsSleeping()); ++i)
            fresh.Frame(0.02);
        ASSERT_TRUE(stack[2]->IsSleeping());
        const Vector3 before = stack[2]->transform().position();
        c.act(stack);
        // A destroyed body goes at the end of the frame; what it held wakes with the next step.
        fresh.Frame(0.02);
        fresh.Frame(0.02);
        EXPECT_FALSE(stack[2]->IsSleeping());
        for (int i = 0; i < 100; ++i) fresh.Frame(0.02);
        c.expect(before, stack[2]->transform().position());
        EXPECT_GT(w.stepCount(), 0u);
    }
}

// A box riding a turning platform: both turn every step, and their contact stays the same Bullet contact
// all along (a body rebuilt at every step, as turning bodies once were, starts its contacts anew each step).
TEST_F(Sleeping, ATurningBodyKeepsItsContactsAndIsNeverRebuilt) {
    Ground();
    Rigidbody& platform = BoxBody("Turntable", {0, 0.25f, 0}, {6, 0.5f, 6}, true);
    Rigidbody& box = BoxBody("Rider", {1.5f, 1, 0}, {1, 1, 1}, false);
    Steps(20);
    const uint64_t rebuilds = world().rebuildCount();
    const Vector3 riderStart = box.transform().position();
    int longestLife = 0;
    for (int i = 1; i <= 60; ++i) {
        platform.transform().SetRotation(
            glm::angleAxis(glm::radians(1.5f * static_cast<float>(i)), Vector3(0, 1, 0)));
        Steps(1);
        btDispatcher& dispatcher = *world().bullet().getDispatcher();
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
            for (int p = 0; p < manifold.getNumContacts(); ++p)
                longestLife = std::max(longestLife, manifold.getContactPoint(p).getLifeTime());
        }
    }
    EXPECT_GT(glm::length(box.transform().position() - riderStart), 0.5f);  // carried round
    EXPECT_EQ(world().rebuildCount(), rebuilds);
    EXPECT_GE(longestLife, 40);
}

// What does change a shape is still taken at the next step: the collider's own size, its object's or a
// parent's scale, a new parent, a new layer. Each case is one rebuild, and queries see the new shape.
TEST_F(Sleeping, RealShapeChangesAreTakenAtTheNextStep) {
    struct Case {
        const char* name;
        std::function<void(GameObject& holder, BoxCollider& box, GameObject& other)> change;
        float expectedTop;  // world y of the box's top after the change
    };
    const std::vector<Case> cases = {
        {"size",
         [](GameObject&, BoxCollider& b, GameObject&) {
             b.SetSize({1, 3, 1});
         },
         1.5f},
        {"own scale",
         [](GameObject&, BoxCollider& b, GameObject&) {
             b.transform().SetLocalScale({1, 2, 1});
         },
         1.0f},
        {"parent scale",
         [](GameObject& h, BoxCollider&, GameObject&) {
             h.transform().SetLocalScale({1, 4, 1});
         },
         2.0f},
        {"new parent",
         [](GameObject&, BoxCollider& b, GameObject& o) { b.gameObject().SetParent(&o, false); }, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& holder = Object(std::string("Holder ") + c.name, {0, 0, 0});
        GameObject& tall = Object(std::string("Tall ") + c.name, {0, 0, 0});
        tall.transform().SetLocalScale({1, 6, 1});
        auto child = std::make_unique<GameObject>("Box");
        BoxCollider& box = child->AddComponent<BoxCollider>();
        holder.AddChild(std::move(child));
        Steps(1);
        const uint64_t rebuilds = world().rebuildCount();
        c.change(holder, box, tall);
        Steps(1);
        EXPECT_EQ(world().rebuildCount(), rebuilds + 1);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, &hit, 20));
        EXPECT_NEAR(hit.point.y, c.expectedTop, 0.01f);
        Engine::Current().Destroy(holder);
        Engine::Current().Destroy(tall);
        Steps(1);
    }
}

// A kinematic body at rest sleeps; moving its transform wakes it and it pushes what is in its way.
TEST_F(Sleeping, AKinematicBodyWakesWhenMovedAndPushesASleepingBox) {
    Ground();
    Rigidbody& pusher = BoxBody("Pusher", {-2, 0.5f, 0}, {1, 1, 1}, true);
    Rigidbody& box = BoxBody("Box", {0, 0.5f, 0}, {1, 1, 1}, false);
    ASSERT_GT(StepsUntilAsleep({&pusher, &box}, 400), 0);
    for (int i = 0; i < 50; ++i) {
        pusher.transform().SetPosition(pusher.transform().position() + Vector3(0.04f, 0, 0));
        Steps(1);
    }
    EXPECT_FALSE(pusher.IsSleeping());
    EXPECT_GT(box.transform().position().x, 0.3f);
}

// Turning a jointed bone's collider into a trigger, or switching it off, while the ragdoll is simulated:
// the bone's body gave up the shape in place and Bullet's next bounds update called into the freed shape.
TEST_F(Sleeping, ABoneColliderMadeATriggerOrDisabledInPlayLeavesTheWorldSafely) {
    Ground();
    std::vector<GameObject*> bones;
    std::vector<CapsuleCollider*> shapes;
    for (int i = 0; i < 3; ++i) {
        auto o = std::make_unique<GameObject>("Bone" + std::to_string(i));
        o->transform().SetLocalPosition({0.5f * static_cast<float>(i), 1, 0});
        o->AddComponent<Rigidbody>().mass = 2;
        auto& shape = o->AddComponent<CapsuleCollider>();
        shape.SetDirection(0);
        shape.SetRadius(0.1f);
        shape.SetHeight(0.5f);
        shapes.push_back(&shape);
        if (i > 0) o->AddComponent<CharacterJoint>().connectedBody = bones.back()->GetComponent<Rigidbody>();
        bones.push_back(&engine.AddRoot(std::move(o)));
    }
    Steps(5);
    shapes[1]->SetTrigger(true);
    Steps(1);
    shapes[2]->SetEnabled(false);
    for (int i = 0; i < 50; ++i) Steps(1);
    EXPECT_TRUE(bones[1]->GetComponent<Rigidbody>()->solidColliders().empty());
    EXPECT_TRUE(shapes[1]->registered());
    EXPECT_FALSE(shapes[2]->registered());
    EXPECT_TRUE(bones[2]->GetComponent<Joint>()->connected());
    EXPECT_GT(bones[0]->transform().position().y, 0.0f);  // the bone with a shape still lies on the ground
    shapes[1]->SetTrigger(false);
    shapes[2]->SetEnabled(true);
    Steps(2);
    EXPECT_EQ(bones[1]->GetComponent<Rigidbody>()->solidColliders().size(), 1u);
    EXPECT_EQ(bones[2]->GetComponent<Rigidbody>()->solidColliders().size(), 1u);
}

}  // namespace
}  // namespace platform::physics_test
