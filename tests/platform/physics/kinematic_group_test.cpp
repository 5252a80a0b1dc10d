#include "physics_fixture.h"

#include "platform/physics/character_joint.h"
#include "platform/scene/layer_mask.h"

namespace platform::physics_test {
namespace {

// An animated figure: a root object (no body) carrying hips, a chest above them and a head above that, each
// bone a kinematic body with its own collider, the head and chest jointed to the bone below.
class KinematicGroups : public PhysicsFixture {
  protected:
    GameObject* root = nullptr;
    GameObject* hips = nullptr;
    GameObject* chest = nullptr;
    GameObject* head = nullptr;

    GameObject& Bone(GameObject& parent, const std::string& name, const Vector3& at) {
        auto o = std::make_unique<GameObject>(name);
        o->transform().SetLocalPosition(at);
        o->AddComponent<Rigidbody>().isKinematic = true;
        return parent.AddChild(std::move(o));
    }
    void MakeFigure(const Vector3& at) {
        auto figure = std::make_unique<GameObject>("Figure");
        figure->transform().SetLocalPosition(at);
        hips = &Bone(*figure, "Hips", {0, 1, 0});
        hips->AddComponent<BoxCollider>().SetSize({0.4f, 0.3f, 0.3f});
        chest = &Bone(*hips, "Chest", {0, 0.45f, 0});
        chest->AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.3f});
        chest->AddComponent<CharacterJoint>().connectedBody = hips->GetComponent<Rigidbody>();
        head = &Bone(*chest, "Head", {0, 0.45f, 0});
        head->AddComponent<SphereCollider>().SetRadius(0.15f);
        head->AddComponent<CharacterJoint>().connectedBody = chest->GetComponent<Rigidbody>();
        root = &engine.AddRoot(std::move(figure));
    }
    // The first collider a ray meets passing through `target` along `along`.
    Collider* RayAt(const Vector3& target, const Vector3& along = {0, 0, 1}) {
        RaycastHit hit;
        if (!world().Raycast(target - along * 5.0f, along, &hit, 10, LayerMask::Everything())) return nullptr;
        return hit.collider;
    }
    std::vector<Rigidbody*> Bodies() {
        return {hips->GetComponent<Rigidbody>(), chest->GetComponent<Rigidbody>(),
                head->GetComponent<Rigidbody>()};
    }
};

// The figure walks and turns its chest: rays, sweeps, overlaps, a trigger it walks into and a box dropped on
// it all meet the very bone at its animated place, as they did with one Bullet object per bone.
TEST_F(KinematicGroups, AWalkingFigureIsOneObjectThatStillAnswersBoneByBone) {
    Ground();
    MakeFigure({0, 0, 0});
    Listen(*chest);
    Listen(*head);
    Box("Gate", {3, 1.5f, 0}, {0.5f, 3, 3}, true);
    Steps(2);
    EXPECT_EQ(world().groupCount(), 1u);
    EXPECT_EQ(world().bodyCount(), 3u);
    for (int i = 0; i < 30; ++i) {  // walks 3 m in 0.6 s, leaning its chest over to the right
        root->transform().SetLocalPosition({0.1f * static_cast<float>(i + 1), 0, 0});
        chest->transform().SetLocalEulerAngles({0, 0, -1.0f * static_cast<float>(i + 1)});
        Steps(1);
    }
    EXPECT_NE(std::find(log.begin(), log.end(), "Chest Enter:Gate"), log.end());
    const Vector3 headAt = head->transform().position();
    ASSERT_GT(std::abs(headAt.x - 3), 0.2f);  // the lean carried the head off the hips' line
    EXPECT_EQ(RayAt(headAt), head->GetComponent<Collider>());
    EXPECT_EQ(RayAt(chest->transform().position()), chest->GetComponent<Collider>());
    EXPECT_EQ(RayAt(hips->transform().position()), hips->GetComponent<Collider>());
    EXPECT_EQ(RayAt({3, 1.9f, 0}), nullptr);  // where the upright head was: nothing left there
    const auto touched = world().OverlapSphere(headAt + Vector3(0, 0.2f, 0), 0.1f, LayerMask::Everything());
    ASSERT_EQ(touched.size(), 1u);
    EXPECT_EQ(touched[0], head->GetComponent<Collider>());
    RaycastHit swept;
    ASSERT_TRUE(
        world().SphereCast(headAt + Vector3(0, 3, 0), 0.05f, {0, -1, 0}, &swept, 5, LayerMask::Everything()));
    EXPECT_EQ(swept.collider, head->GetComponent<Collider>());

    // The player's capsule walking into the figure stops at its body, and is not pushed out of it.
    auto& player =
        Object("Player", {root->transform().position().x, 0.02f, -3}).AddComponent<CharacterController>();
    for (int i = 0; i < 40; ++i) {
        player.Move({0, 0, 0.1f});
        player.Move({0, -0.04f, 0});
        Steps(1);
    }
    const float front = player.transform().position().z;
    EXPECT_LT(front, -0.6f);
    EXPECT_GT(front, -0.8f);

    log.clear();
    Rigidbody& dropped = BoxBody("Crate", headAt + Vector3(0, 1, 0), {0.2f, 0.2f, 0.2f}, false);
    Listen(dropped.gameObject());
    Steps(40);
    EXPECT_NE(std::find(log.begin(), log.end(), "Head Hit:Crate"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "Crate Hit:Head"), log.end());
}

// Death: the bodies turn dynamic and an impulse lands on the head in the same call, as a shot does. They
// leave the group from the pose the animation left them in, fall jointed, and when frozen again they stand
// in one group once more.
TEST_F(KinematicGroups, TheRagdollStartsFromTheAnimatedPoseAndFreezesBackIntoAGroup) {
    Ground();
    MakeFigure({0, 0, 0});
    Steps(2);
    root->transform().SetLocalPosition({1, 0, 0});
    chest->transform().SetLocalEulerAngles({0, 0, -30});
    Steps(1);
    ASSERT_EQ(world().groupCount(), 1u);
    const Vector3 posedHead = head->transform().position();
    for (Rigidbody* b : Bodies()) b->isKinematic = false;
    Rigidbody& headBody = *head->GetComponent<Rigidbody>();
    headBody.AddForce({0, 0, 3}, ForceMode::Impulse);
    EXPECT_EQ(world().groupCount(), 0u);
    EXPECT_GT(headBody.velocity().z, 1.0f);
    Steps(1);
    EXPECT_LT(glm::length(head->transform().position() - posedHead), 0.15f);
    EXPECT_TRUE(chest->GetComponent<Joint>()->connected());
    EXPECT_TRUE(head->GetComponent<Joint>()->connected());
    Steps(100);
    EXPECT_LT(head->transform().position().y, posedHead.y - 0.8f);  // it fell
    const float neck = glm::length(head->transform().position() - chest->transform().position());
    EXPECT_NEAR(neck, 0.45f, 0.05f);  // and stayed jointed

    for (Rigidbody* b : Bodies()) b->isKinematic = true;
    Steps(1);
    EXPECT_EQ(world().groupCount(), 1u);
    const Vector3 lying = head->transform().position();
    const Vector3 down(0, -1, 0);
    EXPECT_EQ(RayAt(lying, down), head->GetComponent<Collider>());
    root->transform().SetLocalPosition({1, -0.5f, 0});  // sinking
    Steps(1);
    EXPECT_NEAR(head->transform().position().y, lying.y - 0.5f, 1e-4f);
    auto headAt = [&](const Vector3& at) {  // under the ground now: asked by overlap, not by a ray
        const auto found = world().OverlapSphere(at, 0.01f, LayerMask::Everything());
        return std::find(found.begin(), found.end(), head->GetComponent<Collider>()) != found.end();
    };
    EXPECT_TRUE(headAt(head->transform().position()));
    EXPECT_FALSE(headAt(lying));
}

// Changes to one bone of a group, each made while the figure walks: the group lets go of what changed (its
// Bullet compound held the bone's shape) and what is left still answers rays.
TEST_F(KinematicGroups, ABoneThatChangesOrGoesLeavesTheGroupSafely) {
    struct Case {
        const char* what;
        void (*change)(GameObject& head);
        bool headStillHit;
        size_t groups;
    };
    const Case cases[] = {
        {"collider made a trigger", [](GameObject& h) { h.GetComponent<Collider>()->SetTrigger(true); },
         false, 1},
        {"collider switched off", [](GameObject& h) { h.GetComponent<Collider>()->SetEnabled(false); }, false,
         1},
        {"collider resized",
         [](GameObject& h) { static_cast<SphereCollider*>(h.GetComponent<Collider>())->SetRadius(0.2f); },
         true, 1},
        {"body switched off", [](GameObject& h) { h.GetComponent<Rigidbody>()->SetEnabled(false); }, true, 1},
        {"object switched off", [](GameObject& h) { h.SetActive(false); }, false, 1},
        {"moved to another layer", [](GameObject& h) { h.SetLayer(3); }, true, 1},
        {"hips body destroyed",
         [](GameObject& h) { h.parent()->parent()->GetComponent<Rigidbody>()->SetEnabled(false); }, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        MakeFigure({0, 0, 10});
        Steps(2);
        ASSERT_EQ(world().groupCount(), 1u);
        c.change(*head);
        for (int i = 0; i < 5; ++i) {
            root->transform().SetLocalPosition({0.1f * static_cast<float>(i + 1), 0, 10});
            Steps(1);
        }
        EXPECT_EQ(world().groupCount(), c.groups);
        EXPECT_EQ(RayAt(head->transform().position()) == head->GetComponent<Collider>(), c.headStillHit);
        EXPECT_EQ(RayAt(chest->transform().position()), chest->GetComponent<Collider>());
        engine.Destroy(*root);
        Steps(1);
        EXPECT_EQ(world().groupCount(), 0u);
    }
}

}  // namespace
}  // namespace platform::physics_test
