/*
 * Places trigger boxes, a pooled pickup and a damage zone on the player, runs frames so that
 * physics reports the contact, and checks what follows. PickupWorld gives the player a second,
 * trigger-shaped capsule that carries PlayerCollision, and OrderProbe listens on the bus to record
 * which events came and in what order. Contacts are found while a frame runs, so objects are
 * placed first and the results read afterwards.
 */
#include "player/player_collision.h"
#include "core/pool_manager.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "player/damage_zone.h"
#include "player/player_world.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>

namespace game::player_test {
namespace {

// Records, at each bus event, whether the touched object was already deactivated or marked for removal.
class OrderProbe : public platform::Behaviour {
  public:
    // Not owned, and read only in Reached, so it must point to a live object before a destination
    // is reported.
    GameObject* watched = nullptr;
    std::vector<std::string> seen;
    void Listen(EventManager& bus) {
        bus.OnPlayerReachedDestination.Add(this, &OrderProbe::Reached);
        bus.OnAddCash.Add(this, &OrderProbe::Added);
        bus.OnCashCollected.Add(this, &OrderProbe::Collected);
    }
    void Reached() {
        // The flag is read inside the handler, so the text shows the object's state at the moment
        // of the event and not after the frame. That is how the test can tell deactivating first
        // from reporting first.
        seen.push_back(std::string("reached, active=") + (watched->activeSelf() ? "yes" : "no"));
    }
    void Added(int amount) { seen.push_back("add " + std::to_string(amount)); }
    void Collected() { seen.push_back("collected"); }
};

struct PickupWorld : PlayerWorld {
    OrderProbe* probe = nullptr;
    PickupWorld() {
        auto shape = std::make_unique<GameObject>("Player Collisions");
        auto& c = shape->AddComponent<platform::CapsuleCollider>();
        c.SetTrigger(true);
        // This shape is slightly wider than the mover's capsule, 0.45 against 0.4, with the same
        // height and centre.
        c.SetRadius(0.45f);
        c.SetHeight(1.8f);
        c.SetCenter({0, 0.9f, 0});
        shape->AddComponent<PlayerCollision>();
        player->AddChild(std::move(shape));
        probe = &engine.CreateGameObject("Probe").AddComponent<OrderProbe>();
        probe->Listen(*bus);
        // One frame runs with nothing to touch, so that the components have started before a test
        // adds its first trigger.
        Frames(1);
    }
    // Box makes a solid collider, so it is turned into a trigger here. The tag is also used as the
    // object's name, which lets a test look the object up by it. The probe watches whichever
    // trigger was made last.
    GameObject& Trigger(const char* tag, Vector3 at) {
        GameObject& t = Box(tag, at, {1, 1, 1}, "Trigger");
        t.GetComponent<platform::BoxCollider>()->SetTrigger(true);
        t.SetTag(tag);
        probe->watched = &t;
        return t;
    }
};

TEST(PlayerCollision, ADestinationIsDeactivatedBeforeItIsReported) {
    PickupWorld w;
    GameObject& marker = w.Trigger("Destination", {0, 1, 0});
    w.Frames(2);
    EXPECT_EQ(w.probe->seen, (std::vector<std::string>{"reached, active=no"}));
    EXPECT_FALSE(marker.activeSelf());
}

// The count of seen events is checked again after five more frames, since the player still stands
// on the spot: a pickup that lingered could pay a second time.
TEST(PlayerCollision, CashIsRemovedThenAddedThenCounted) {
    PickupWorld w;
    w.Trigger("Cash", {0, 1, 0});
    w.Frames(2);
    EXPECT_EQ(w.probe->seen, (std::vector<std::string>{"add 10", "collected"}));
    EXPECT_EQ(w.engine.FindGameObject("Cash"), nullptr);
    w.Frames(5);
    EXPECT_EQ(w.probe->seen.size(), 2u);  // once per pickup
}

// For pooled cash the bus events are the same as for loose cash, but the object must survive. It
// ends up inactive and waiting in its pool, and the next request hands out the very same pointer.
TEST(PlayerCollision, PooledCashGoesBackToItsPoolInsteadOfBeingDestroyed) {
    PickupWorld w;
    auto pickup = std::make_shared<platform::Template>();
    pickup->name = "CashPickup";
    pickup->file = "(test) CashPickup";
    pickup->root = std::make_shared<const nlohmann::json>(nlohmann::json::parse(R"({
        "name": "CashPickup", "tag": "Cash", "layer": "Pickup",
        "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.4}]
    })"));
    auto pools = std::make_unique<GameObject>("Pools");
    auto& manager = pools->AddComponent<PoolManager>();
    manager.pools.push_back({"Cash", {pickup, "template:CashPickup"}, {}, 1});
    w.engine.AddRoot(std::move(pools));
    GameObject* cash = manager.GetObjectFromPool("Cash", {0, 1, 0}, platform::Quaternion(1, 0, 0, 0));
    ASSERT_NE(cash, nullptr);
    w.probe->watched = cash;
    w.Frames(2);
    EXPECT_EQ(w.probe->seen, (std::vector<std::string>{"add 10", "collected"}));
    w.Frames(2);  // past the end of frame where a destroyed pickup would go
    EXPECT_FALSE(cash->activeSelf());
    EXPECT_EQ(manager.waitingCount("Cash"), 1u);
    EXPECT_EQ(manager.GetObjectFromPool("Cash", {5, 1, 5}, platform::Quaternion(1, 0, 0, 0)), cash);
}

TEST(PlayerCollision, ADestinationStillCountsForADeadPlayerAndUntaggedTriggersDoNothing) {
    PickupWorld w;
    w.health->TakeDamage(1000);
    // The destination has to be created after this one, because the probe keeps only the latest
    // trigger and the expected text describes the destination.
    w.Trigger("Untagged", {0, 1, 3});
    w.Trigger("Destination", {0, 1, 0});
    w.Frames(2);
    EXPECT_EQ(w.probe->seen, (std::vector<std::string>{"reached, active=no"}));
}

// Entering costs 30 once, 100 to 70, although two shapes of the player touch the zone. Another 25
// frames are 0.5 s, one interval, which takes the health to 40. After the zone is switched off, 50
// frames would be time for two more hits, and none may come.
TEST(DamageZone, HurtsOnceOnEnteringWithBothShapesAndAgainWhileInside) {
    PickupWorld w;
    GameObject& zone = w.Box("Hazard", {0, 0.5f, 0}, {3, 1, 3}, "Trigger");
    zone.GetComponent<platform::BoxCollider>()->SetTrigger(true);
    auto& hurt = zone.AddComponent<DamageZone>();
    hurt.damage = 30;
    hurt.interval = 0.5f;
    w.Frames(2);
    EXPECT_FLOAT_EQ(w.health->health, 70);  // capsule and trigger shape entered together: one hit
    w.Frames(25);
    EXPECT_FLOAT_EQ(w.health->health, 40);
    zone.SetActive(false);
    w.Frames(50);
    EXPECT_FLOAT_EQ(w.health->health, 40);
}

}  // namespace
}  // namespace game::player_test
