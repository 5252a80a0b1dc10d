// Spawners create their character when the culling volume reaches them and destroy it when the volume leaves.
#include "platform/log/log_capture.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody.h"
#include "support/spawner_world.h"

#include <gtest/gtest.h>

#include <set>

namespace game::test {
namespace {

using platform::GameObject;
using platform::Vector3;

TEST(SpawnerCulling, EnteringSpawnsOneCharacterAtThePoseLeavingDestroysIt) {
    SpawnerWorld w;
    // Placed off the origin and turned, so a character spawned with a default pose would fail the
    // checks below.
    NPCSpawner& spawner = w.Spawner("Spawner", {.position = {10, 0, 5}, .yawDegrees = 40});
    w.Frames(3);
    EXPECT_TRUE(SpawnerWorld::Characters(spawner).empty()) << "nothing exists before the culler comes";

    // A moving body that is not the culler passes through the spawner unnoticed.
    auto o = std::make_unique<GameObject>("Passer-by");
    // It has the culler's layer name, a kinematic body and a trigger, but no ObjectCuller
    // component, so a spawner that went by layer alone would react to it.
    o->SetLayer(platform::Layers::NameToLayer("Culler"));
    o->transform().SetLocalPosition({10, 0, 5});
    o->AddComponent<platform::Rigidbody>().isKinematic = true;
    o->AddComponent<platform::BoxCollider>().SetTrigger(true);
    w.engine.AddRoot(std::move(o));
    w.Frames(3);
    EXPECT_TRUE(SpawnerWorld::Characters(spawner).empty());

    // Two metres off on each axis, well within the 6 m at which a 10 m culler and a 2 m spawner
    // box meet.
    w.MoveCuller({12, 0, 3});
    w.Frames(5);  // staying inside makes no second one
    std::vector<GameObject*> spawned = SpawnerWorld::Characters(spawner);
    ASSERT_EQ(spawned.size(), 1u);
    GameObject& first = *spawned[0];
    EXPECT_EQ(spawner.character.get(), &first);
    EXPECT_EQ(first.name(), "Walker");
    EXPECT_EQ(first.parent(), &spawner.gameObject());
    EXPECT_LT(glm::length(first.transform().position() - Vector3(10, 0, 5)), 1e-4f);
    // The absolute value is needed because a quaternion and its negation describe the same
    // rotation.
    EXPECT_GT(std::abs(glm::dot(first.transform().rotation(), spawner.transform().rotation())), 0.9999f);

    w.MoveCuller(SpawnerWorld::kFarAway);
    w.Frames(2);
    EXPECT_FALSE(spawner.character);
    EXPECT_TRUE(SpawnerWorld::Characters(spawner).empty());
    EXPECT_TRUE(spawner.gameObject().children().empty()) << "the character is gone, not deactivated";

    // Coming back makes a fresh character from the template.
    w.MoveCuller({10, 0, 5});
    w.Frames(2);
    ASSERT_EQ(SpawnerWorld::Characters(spawner).size(), 1u);
    EXPECT_EQ(spawner.character->GetComponent<HealthManager>()->health, 10);
}

TEST(SpawnerCulling, TheFirstFrameRemovesChildZeroSoAnOfficerFindsItsPatrolPointsAtOneAndTwo) {
    SpawnerWorld w;
    // Overlapping from the start: the officer is made in the same first frame as the removal.
    w.MoveCuller({0, 0, 0});
    NPCSpawner& spawner =
        w.Spawner("Police", {.type = CharacterType::Cop, .children = {"Post", "Patrol A", "Patrol B"}});
    w.Frames(1);
    ASSERT_TRUE(spawner.character);
    w.Frames(1);
    GameObject& officer = *spawner.character;
    const GameObject& parent = *officer.parent();
    // Post and the two patrol points plus the officer make four, so the removed child stood in
    // front of Post. Had it stayed, the patrol points would sit at 2 and 3, and an officer reading
    // children 1 and 2 would get Post and Patrol A.
    ASSERT_EQ(parent.children().size(), 4u);
    EXPECT_EQ(parent.GetChild(0)->name(), "Post");
    EXPECT_EQ(parent.GetChild(1)->name(), "Patrol A");
    EXPECT_EQ(parent.GetChild(2)->name(), "Patrol B");
    EXPECT_EQ(parent.GetChild(3), &officer);
}

TEST(SpawnerCulling, LeavingADyingCharacterDestroysTheBodyAtOnce) {
    SpawnerWorld w;
    NPCSpawner& spawner = w.Spawner("Spawner");
    w.MoveCuller({0, 0, 0});
    w.Frames(2);
    ASSERT_TRUE(spawner.character);
    // A second handle on the body itself, so its fate can be checked separately from whatever the
    // spawner's own handle refers to later.
    platform::Ref<GameObject> body = spawner.character;
    SpawnerWorld::Kill(*body);
    // One second is shorter than both the 7 s a body lies and the 4 s minimum respawn delay, so
    // what follows can only come from the culler leaving.
    w.Seconds(1);
    ASSERT_TRUE(body) << "a dead body lies 7 s before removing itself";
    w.MoveCuller(SpawnerWorld::kFarAway);
    w.Frames(2);
    EXPECT_FALSE(body);
    EXPECT_FALSE(spawner.character);
}

TEST(SpawnerCulling, TheTemplateIsTheOfficerOrOneOfTheCivilians) {
    struct Case {
        const char* label;
        CharacterType type;
        bool twoCivilians;
        std::set<std::string> expected;
    };
    const Case cases[] = {
        {"one civilian template", CharacterType::Civilian, false, {"Walker"}},
        {"two civilian templates", CharacterType::Civilian, true, {"Walker", "Jogger"}},
        {"police, civilians ignored", CharacterType::Cop, true, {"Officer"}},
    };
    for (const Case& c : cases) {
        SpawnerWorld w;
        NPCSpawner& spawner = w.Spawner("Spawner", {.type = c.type});
        spawner.civilians = c.twoCivilians ? std::vector{w.walker, w.jogger} : std::vector{w.walker};
        // Set in every case, so the civilian cases also show that an available officer template is
        // ignored.
        spawner.cop = platform::LoadTemplate("TestCharacter");
        w.Frames(1);
        std::set<std::string> seen;
        // If both civilians are equally likely, 40 draws miss one of them with a chance of about 2
        // in 2^40, so the exact comparison of sets is dependable.
        for (int i = 0; i < 40; ++i) {
            // Called directly while the culler stays far away, so the choice of template is tested
            // without any overlap.
            spawner.SpawnCharacter();
            seen.insert(spawner.character->name() == "TestCharacter" ? "Officer" : spawner.character->name());
            // The name is recorded before this call, and the frame after it lets the destruction
            // finish before the next draw.
            spawner.DestroyCharacter();
            w.Frames(1);
        }
        EXPECT_EQ(seen, c.expected) << c.label;
    }
}

// A content slip leaves the spawner empty and is reported once, not on every pass of the culler.
TEST(SpawnerCulling, ASpawnerWithoutItsTemplateReportsOnceAndSpawnsNothing) {
    struct Case {
        const char* label;
        CharacterType type;
    };
    const Case cases[] = {{"civilian spawner with no civilians", CharacterType::Civilian},
                          {"police spawner with no officer", CharacterType::Cop}};
    for (const Case& c : cases) {
        SpawnerWorld w;
        NPCSpawner& spawner = w.Spawner("Empty Spawner", {.type = c.type});
        spawner.civilians.clear();
        spawner.cop = {};
        // Gives the police spawner a usable civilian, so staying empty proves that it does not
        // fall back to one.
        if (c.type == CharacterType::Cop) spawner.civilians = {w.walker};
        // The capture is shared and both cases use the same spawner name, so without clearing, the
        // second case would also count the first one's message.
        platform::LogCapture::Get().Clear();
        // Three visits give three chances to report, which is what makes a count of exactly one
        // meaningful.
        for (int pass = 0; pass < 3; ++pass) {
            w.MoveCuller({0, 0, 0});
            w.Frames(2);
            EXPECT_FALSE(spawner.character) << c.label;
            w.MoveCuller(SpawnerWorld::kFarAway);
            w.Frames(2);
        }
        EXPECT_EQ(platform::LogCapture::Get().Count("NPCSpawner 'Empty Spawner'"), 1u) << c.label;
        EXPECT_TRUE(spawner.gameObject().children().empty()) << c.label;
    }
}

}  // namespace
}  // namespace game::test
