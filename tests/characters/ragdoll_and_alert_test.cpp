/*
 * Kills characters in a simulated world and checks who is alerted by it and how the corpse becomes
 * a ragdoll, freezes, sinks and disappears. Each test builds a CharacterWorld and runs one 0.02 s
 * frame, so first-frame setup is done, before it acts through TakeDamage or AlertNearbyNPCs. Alert
 * flags are read straight after the call, with no frame between, while the ragdoll tests advance
 * the clock and sample on both sides of a deadline.
 */
#include "support/character_world.h"

#include "platform/physics/layers.h"
#include "platform/time/time.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

using platform::Vector3;

TEST(CharacterAlert, ADeathAlertsEveryCharacterWithinThirtyMetresOnTheSearchedLayers) {
    struct Neighbour {
        const char* name;
        Vector3 position;
        const char* layer;
        bool alerted;
    };
    // Far Diagonal is under 30 m on both axes yet 31.1 m away, so a box-shaped search would
    // wrongly include it. Other Layer is only 2.8 m away, so nothing but its layer can keep it
    // out.
    const Neighbour neighbours[] = {
        {"Beside", {1, 0, 0}, "NPC", true},
        {"Edge", {0, 0, 29.5f}, "NPC", true},    // its bones reach into the sphere
        {"Diagonal", {20, 0, 20}, "NPC", true},  // 28.3 m
        {"Beyond", {0, 0, 31}, "NPC", false},
        {"Far Diagonal", {22, 0, 22}, "NPC", false},  // 31.1 m
        {"Other Layer", {2, 0, 2}, "Default", false},
    };
    CharacterWorld w;
    HealthManager& dying = w.Character("Dying", {0, 0, 0}, {.health = 1});
    // Filled in the order of neighbours, because the final loop pairs the two by index.
    std::vector<AlertManager*> alerts;
    for (const Neighbour& n : neighbours) {
        HealthManager& h = w.Character(n.name, n.position, {.layer = platform::Layers::NameToLayer(n.layer)});
        alerts.push_back(h.gameObject().GetComponent<AlertManager>());
    }
    w.engine.Frame(0.02);
    dying.TakeDamage(2);
    EXPECT_TRUE(dying.gameObject().GetComponent<AlertManager>()->isAlert);
    for (size_t i = 0; i < alerts.size(); ++i)
        EXPECT_EQ(alerts[i]->isAlert, neighbours[i].alerted) << neighbours[i].name;
}

TEST(CharacterAlert, TheDyingOneIsAlertedByItsOwnShapesWhenNothingElseDid) {
    CharacterWorld w;
    HealthManager& dying = w.Character("Dying", {0, 0, 0}, {.health = 1});
    w.engine.Frame(0.02);
    AlertManager& alert = *dying.gameObject().GetComponent<AlertManager>();
    // Nobody dies here and the world holds no other character, so only the caller's own colliders
    // can set the flag.
    alert.AlertNearbyNPCs();
    EXPECT_TRUE(alert.isAlert);
    // An empty mask searches nothing.
    alert.isAlert = false;
    alert.NPCLayer = {};
    alert.AlertNearbyNPCs();
    EXPECT_FALSE(alert.isAlert);
}

TEST(CharacterAlert, ShapesCountWhereTheyAreAndBelongToTheirNearestCharacter) {
    CharacterWorld w;
    HealthManager& dying = w.Character("Dying", {0, 0, 0}, {.health = 1});
    // Killed first: its ragdoll is thrown towards the dying one while its root stays 45 m away.
    HealthManager& thrown = w.Character("Thrown", {0, 0, 45}, {.health = 1});
    HealthManager& walker = w.Character("Walker", {0, 0, 60});
    // A character carried by another: its shapes are its own, not its carrier's.
    HealthManager& carrier = w.Character("Carrier", {40, 0, 0});
    // The position is relative to the carrier: 40 - 35 puts the carried one at x = 5, inside the
    // radius, while the carrier at 40 stays outside.
    HealthManager& carried = w.Character("Carried", {-35, 0, 0}, {.parent = &carrier.gameObject()});
    w.engine.Frame(0.02);
    auto alert = [](HealthManager& h) -> AlertManager& {
        return *h.gameObject().GetComponent<AlertManager>();
    };

    thrown.TakeDamage(2);
    // At 60 m/s for 0.3 s the bones cover about 18 m, from z = 45 to about 27, which is inside the
    // 30 m radius.
    for (platform::Rigidbody* bone : w.Bodies(thrown)) bone->SetVelocity({0, 4, -60});
    w.Seconds(0.3);
    ASSERT_LT(thrown.gameObject().Find("Hips")->transform().position().z, 28);
    EXPECT_FLOAT_EQ(thrown.gameObject().transform().position().z, 45);
    // The walker stood 15 m from the thrown one and was alerted by that death, so the flags are
    // cleared to show only what the dying one causes.
    for (HealthManager* h : {&thrown, &walker, &carrier, &carried}) alert(*h).isAlert = false;

    // Looked at once this frame (nothing near), then the walker comes close within the same frame.
    alert(dying).AlertNearbyNPCs();
    EXPECT_TRUE(alert(thrown).isAlert);
    EXPECT_FALSE(alert(walker).isAlert);
    walker.gameObject().transform().SetPosition({0, 0, 10});
    // No frame has run since the move, so this search must find the walker's colliders at z = 10,
    // not where the previous search saw them.
    dying.TakeDamage(2);
    EXPECT_TRUE(alert(walker).isAlert);
    EXPECT_TRUE(alert(carried).isAlert);
    // The carried one's shapes sit below the carrier in the hierarchy, so crediting them to the
    // topmost ancestor would alert the carrier too.
    EXPECT_FALSE(alert(carrier).isAlert);
}

TEST(Ragdoll, FirstFrameMakesEveryBoneKinematicAndTurnsTheAnimatorAndAgentOn) {
    CharacterWorld w;
    HealthManager& h = w.Character("Civilian", {0, 0, 0});
    RagdollManager& r = *h.gameObject().GetComponent<RagdollManager>();
    // Built dynamic with the animator and agent off: only the first frame's SetRagdoll(false) changes that.
    EXPECT_FALSE(w.Bodies(h)[0]->isKinematic);
    w.engine.Frame(0.02);
    ASSERT_EQ(r.rbs.size(), 3u);  // every bone, grandchildren included
    for (const auto& rb : r.rbs) EXPECT_TRUE(rb->isKinematic) << rb->gameObject().name();
    EXPECT_TRUE(r.anim && r.anim->enabled());
    EXPECT_EQ(r.anim->gameObject().name(), "Model");
    EXPECT_TRUE(r.agent && r.agent->enabled());
    EXPECT_FALSE(r.IsScheduled("MoveDown"));
    // Still standing a second later.
    const float head = h.gameObject().Find("Hips/Chest/Head")->transform().position().y;
    // Gravity does not move kinematic bones; one left dynamic would drop far more than the
    // tolerance within this second.
    w.Seconds(1);
    EXPECT_NEAR(h.gameObject().Find("Hips/Chest/Head")->transform().position().y, head, 1e-4);
}

TEST(Ragdoll, ADeadBodyFallsFreezesAtThreeSecondsSinksToMinusThreeAndIsGoneAtSeven) {
    CharacterWorld w;
    HealthManager& h = w.Character("Civilian", {0, 0, 0}, {.health = 10});
    w.engine.Frame(0.02);
    platform::GameObject& body = h.gameObject();
    // Turns false once the object is destroyed, whereas the plain references below would dangle,
    // so only this handle is read after the removal.
    const platform::Ref<platform::GameObject> ref(&body);
    platform::GameObject& hips = *body.Find("Hips");
    RagdollManager& r = *body.GetComponent<RagdollManager>();
    const float standingHips = hips.transform().position().y;

    h.TakeDamage(11);
    w.Seconds(2.9);
    for (const auto& rb : r.rbs) EXPECT_FALSE(rb->isKinematic);
    EXPECT_LT(hips.transform().position().y, standingHips - 0.5f);  // it fell as a ragdoll
    EXPECT_FLOAT_EQ(body.transform().position().y, 0);              // the root stays; the bones move
    const Vector3 fallenHips = hips.transform().position();

    w.Seconds(0.16);  // 3.06 s
    for (const auto& rb : r.rbs) EXPECT_TRUE(rb->isKinematic);
    const float sinking = body.transform().position().y;
    // The two bounds together show a gradual descent: already below the ground, but not yet at the
    // final depth.
    EXPECT_LT(sinking, 0);
    EXPECT_GT(sinking, -3);
    // The frozen bones ride down with the root, keeping the fallen pose.
    EXPECT_NEAR(hips.transform().position().y - sinking, fallenHips.y, 0.02f);

    w.Seconds(3.0);  // 6.06 s
    EXPECT_NEAR(body.transform().position().y, -3, 1e-4);
    w.Seconds(0.88);  // 6.94 s
    EXPECT_TRUE(ref);
    w.Seconds(0.1);  // 7.04 s
    EXPECT_FALSE(ref);
}

TEST(Ragdoll, TheRemovalRunsOnGameTime) {
    CharacterWorld w;
    HealthManager& h = w.Character("Civilian", {0, 0, 0}, {.health = 1});
    w.engine.Frame(0.02);
    const platform::Ref<platform::GameObject> ref(&h.gameObject());
    RagdollManager& r = *h.gameObject().GetComponent<RagdollManager>();
    h.TakeDamage(2);
    platform::Time::SetTimeScale(0.5f);
    w.Seconds(5.9);  // 2.95 s of game time
    EXPECT_FALSE(r.rbs[0]->isKinematic);
    w.Seconds(0.2);
    EXPECT_TRUE(r.rbs[0]->isKinematic);
    platform::Time::SetTimeScale(0);
    w.Seconds(20);
    EXPECT_TRUE(ref);
    platform::Time::SetTimeScale(1);
    // Game time stood at 2.95 + 0.1 = 3.05 s when the clock stopped; 4.1 s more makes 7.15, past
    // the seven-second removal.
    w.Seconds(4.1);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace game::test
