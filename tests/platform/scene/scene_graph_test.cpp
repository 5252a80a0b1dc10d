/*
 * Builds small scenes in a live Engine and tests lookups, poses, weak references, the tag index
 * and fixed steps against hand-worked answers. The scene tests start from a fresh Rig, whose
 * objects carry distinct ids, so an id tells which object a lookup picked. Destroy only marks its
 * target, and the object goes when Engine::Frame runs, so the tests that destroy something look
 * both before and after a frame.
 */
#include "platform/log/log.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "support/expect_near.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace platform {
namespace {

struct Marker : Behaviour {
    int id = 0;
};
// Derives from Marker, so a lookup for Marker also finds Special components; the counts of Marker
// below rely on this.
struct Special : Marker {};
struct Steps : Behaviour {
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
};

using testing_support::ExpectNear;

// root(Marker 1) -> [model A (inactive, Special 2), model B (Special 3) -> hand (Marker 4)]
struct Rig {
    Engine engine;
    // Borrowed pointers: ownership passes from the unique_ptrs to the tree and, through AddRoot,
    // to the engine.
    GameObject* root;
    GameObject* modelA;
    GameObject* modelB;
    GameObject* hand;
    Rig() {
        Log::SetConsoleEnabled(false);
        auto r = std::make_unique<GameObject>("root");
        r->AddComponent<Marker>().id = 1;
        auto a = std::make_unique<GameObject>("modelA");
        a->AddComponent<Special>().id = 2;
        // The inactive model becomes the first child of root, so a search that ignored the active
        // state would meet id 2 before id 3.
        a->SetActive(false);
        auto b = std::make_unique<GameObject>("modelB");
        b->AddComponent<Special>().id = 3;
        auto h = std::make_unique<GameObject>("hand");
        h->AddComponent<Marker>().id = 4;
        // The move leaves h empty, so the reference that AddChild returns is the way to keep hold
        // of the object.
        hand = &b->AddChild(std::move(h));
        modelA = &r->AddChild(std::move(a));
        modelB = &r->AddChild(std::move(b));
        root = &engine.AddRoot(std::move(r));
    }
};

TEST(SceneGraph, ComponentLookupsSearchSelfFirstAndSkipInactiveUnlessAsked) {
    Rig rig;
    EXPECT_EQ(rig.root->GetComponent<Marker>()->id, 1);
    EXPECT_EQ(rig.root->GetComponentInChildren<Special>()->id, 3);  // the active model, as a player needs
    EXPECT_EQ(rig.root->GetComponentInChildren<Special>(true)->id, 2);
    EXPECT_EQ(rig.hand->GetComponentInParent<Special>()->id, 3);
    EXPECT_EQ(rig.hand->GetComponentInParent<Marker>()->id, 4);  // self first
    // The active objects hold ids 1, 3 and 4; asking for inactive ones adds id 2.
    EXPECT_EQ(rig.root->GetComponentsInChildren<Marker>().size(), 3u);
    EXPECT_EQ(rig.root->GetComponentsInChildren<Marker>(true).size(), 4u);
    EXPECT_EQ(rig.engine.FindObjectOfType<Special>()->id, 3);
    EXPECT_EQ(rig.engine.FindObjectsOfType<Special>(true).size(), 2u);
    // Find takes a path relative to the object it is called on, while FindGameObject and Path
    // start at the root's own name.
    EXPECT_EQ(rig.root->Find("modelB/hand"), rig.hand);
    EXPECT_EQ(rig.root->Find("modelB/nothing"), nullptr);
    EXPECT_EQ(rig.engine.FindGameObject("root/modelB/hand"), rig.hand);
    EXPECT_EQ(rig.hand->Path(), "root/modelB/hand");
}

TEST(SceneGraph, WorldPoseFollowsParentsAndSurvivesReparenting) {
    Rig rig;
    rig.root->transform().SetLocalPosition({10, 0, 0});
    rig.root->transform().SetLocalEulerAngles({0, 90, 0});
    // modelB sits at root's origin, so the hand's world position is root's (10, 0, 0) plus the
    // turned offset (2, 0, 0).
    rig.hand->transform().SetLocalPosition({0, 0, 2});
    ExpectNear(rig.hand->transform().position(), {12, 0, 0});  // +Z of a right-turned parent is +X
    ExpectNear(rig.hand->transform().forward(), {1, 0, 0});

    rig.hand->SetParent(nullptr);  // world pose kept
    ExpectNear(rig.hand->transform().position(), {12, 0, 0});
    ExpectNear(rig.hand->transform().localPosition(), {12, 0, 0});
    rig.hand->SetParent(rig.modelA, false);  // local pose kept
    ExpectNear(rig.hand->transform().localPosition(), {12, 0, 0});
    EXPECT_FALSE(rig.hand->activeInHierarchy());  // joined an inactive branch
    // Root keeps its 90 degree turn, which takes +X to -Z, so the kept local (12, 0, 0) lands at
    // (0, 0, -12).
    rig.root->transform().SetLocalPosition({0, 0, 0});
    ExpectNear(rig.hand->transform().position(), {0, 0, -12});
    ExpectNear(rig.hand->transform().InverseTransformPoint(rig.hand->transform().TransformPoint({1, 2, 3})),
               {1, 2, 3});
}

TEST(SceneGraph, RefsReadEmptyOnceTheirTargetIsDestroyed) {
    Rig rig;
    Ref<Special> special(rig.modelB->GetComponent<Special>());
    Ref<GameObject> hand(rig.hand);
    Ref<GameObject> copy = hand;
    // Marks modelB only: its refs still read as set until the frame below. The hand goes with it
    // as its child, which empties both the ref and its copy.
    rig.engine.Destroy(*rig.modelB);
    EXPECT_TRUE(special);
    EXPECT_TRUE(rig.modelB->destroyRequested());
    rig.engine.Frame(0.02);
    EXPECT_FALSE(special);
    EXPECT_FALSE(hand);
    EXPECT_FALSE(copy);
    EXPECT_EQ(copy.get(), nullptr);
}

// The index behind per-frame tag lookups must agree with a walk of the scene at every change, inactive
// objects included (the walk skips those; the index keeps them for the caller to filter).
TEST(SceneGraph, TaggedObjectsFollowCreationRetaggingAndDestruction) {
    Rig rig;
    // Sorts the names so that the comparisons don't depend on the order in which the index lists
    // its objects.
    auto sorted = [&](std::string_view tag) {
        std::vector<std::string> names;
        for (const GameObject* o : rig.engine.TaggedObjects(tag)) names.push_back(o->name());
        std::sort(names.begin(), names.end());
        return names;
    };
    using Names = std::vector<std::string>;
    // Tagged while it belongs to no engine, so the index has to pick the tag up when the object is
    // attached.
    auto tagged = std::make_unique<GameObject>("before attaching");
    tagged->SetTag("Destination");
    rig.hand->AddChild(std::move(tagged));
    rig.modelA->SetTag("Destination");
    rig.root->SetTag("Destination");
    EXPECT_EQ(sorted("Destination"), (Names{"before attaching", "modelA", "root"}));
    rig.root->SetTag("Player");
    EXPECT_EQ(sorted("Destination"), (Names{"before attaching", "modelA"}));
    EXPECT_EQ(sorted("Player"), (Names{"root"}));
    EXPECT_TRUE(sorted("Untagged").empty());
    rig.engine.Destroy(*rig.modelB);  // takes "before attaching" with it, at the end of the frame
    EXPECT_EQ(sorted("Destination").size(), 2u);
    rig.engine.Frame(0.02);
    EXPECT_EQ(sorted("Destination"), (Names{"modelA"}));
    // The scene walk sees active objects only.
    EXPECT_TRUE(rig.engine.FindGameObjectsWithTag("Destination").empty());
}

TEST(Frame, FixedStepsFollowGameTimeAndAreCappedPerFrame) {
    Log::SetConsoleEnabled(false);
    Engine engine;
    Steps& s = engine.CreateGameObject("s").AddComponent<Steps>();
    engine.Frame(0.02);  // Start frame: not started during its fixed steps
    EXPECT_EQ(s.fixed, 0);
    // One step lasts 0.02 s of game time, so each of these ten frames runs exactly one.
    for (int i = 0; i < 10; ++i) engine.Frame(0.02);
    EXPECT_EQ(s.fixed, 10);
    engine.Frame(0.05);  // 2 steps, 0.01 carried over
    EXPECT_EQ(s.fixed, 12);
    // The 0.01 carried over and this 0.01 make up one whole step.
    engine.Frame(0.01);
    EXPECT_EQ(s.fixed, 13);
    engine.Frame(1.0);  // a stall runs 8 steps and drops the rest
    EXPECT_EQ(s.fixed, 21);
    // Just one more step runs, which shows that the time beyond the cap was dropped and not kept
    // for later frames.
    engine.Frame(0.02);
    EXPECT_EQ(s.fixed, 22);
    engine.time().SetTimeScale(0);
    for (int i = 0; i < 10; ++i) engine.Frame(0.02);
    EXPECT_EQ(s.fixed, 22);
    // Real time counts the whole stall and the frames at scale 0: 0.02 + 0.2 + 0.05 + 0.01 + 1.0 +
    // 0.02 + 0.2 = 1.5.
    EXPECT_NEAR(engine.time().realtimeSinceStartup(), 1.5, 1e-9);
    // Four frames of 0.02 s at half speed give 0.04 s of game time, hence two steps.
    engine.time().SetTimeScale(0.5f);
    for (int i = 0; i < 4; ++i) engine.Frame(0.02);
    EXPECT_EQ(s.fixed, 24);
}

}  // namespace
}  // namespace platform
