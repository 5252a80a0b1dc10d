// Traffic spawn points over a world built in code (the bus, the player, the culling volume, the switch, a
// square route) with the content's saloon: the first car, hiding and showing it with the culling range, a car
// taken and left by the player, its removal once left far behind and the replacement's delay.
#include "vehicles/car_spawner.h"

#include "characters/object_culler.h"
#include "core/event_manager.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template.h"
#include "platform/vehicle/ai_driver.h"
#include "platform/vehicle/minimap.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/waypoint_route.h"
#include "player/player_health.h"
#include "vehicles/abandoned_car.h"
#include "vehicles/controller_switch.h"
#include "vehicles/hit_check.h"
#include "vehicles/vehicle_test_world.h"

#include <gtest/gtest.h>

#include <memory>

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;

// Holds one spawn point with everything it needs to run, and offers shortcuts for stepping time
// and for getting in and out of a car. Objects with children or settings are completed first and
// only then handed to the engine, which owns them from there on; the raw pointers kept here merely
// observe.
struct TrafficWorld {
    platform::Engine engine;
    GameObject* player = nullptr;
    GameObject* culler = nullptr;
    ControllerSwitch* sw = nullptr;
    CarSpawner* spawner = nullptr;
    platform::WaypointRoute* route = nullptr;
    platform::Minimap* minimap = nullptr;

    // The seed drives the engine's random choices, so each test repeats exactly, and the delay
    // test can vary it on purpose.
    explicit TrafficWorld(uint64_t seed = 7) : engine(platform::EngineConfig{.seed = seed}) {
        engine.CreateGameObject("EventManager").AddComponent<EventManager>();
        vehicle_test::AddGround(engine, 400, platform::Layers::NameToLayer("Ground"));
        player = &vehicle_test::AddPlayer(engine, {-6, 0, -2}, platform::Layers::NameToLayer("Player"));

        culler = platform::Instantiate(platform::LoadTemplate("ObjectCuller"));
        culler->GetComponent<ObjectCuller>()->followTarget = player;

        auto r = std::make_unique<GameObject>("Route");
        route = &r->AddComponent<platform::WaypointRoute>();
        // Corners of a 40 m square. The first leg runs from the origin along +z, which is why a
        // car that has set off is recognized by its growing z.
        for (Vector3 at : {Vector3(0, 0, 0), Vector3(0, 0, 40), Vector3(40, 0, 40), Vector3(40, 0, 0)}) {
            auto w = std::make_unique<GameObject>("Waypoint");
            w->transform().SetLocalPosition(at);
            r->AddChild(std::move(w));
        }
        engine.AddRoot(std::move(r));
        // Has to follow the adding of the waypoints, so that the route takes in all four.
        route->Refresh();

        auto s = std::make_unique<GameObject>("Car Spawner");
        s->SetLayer(platform::Layers::NameToLayer("Trigger"));
        s->transform().SetLocalPosition({0, 0.05f, 0});
        auto& volume = s->AddComponent<platform::BoxCollider>();
        volume.SetTrigger(true);
        volume.SetCenter({0, 1, 0});
        volume.SetSize({3, 2, 6});
        spawner = &s->AddComponent<CarSpawner>();
        // A single template means that every car spawned here is a Saloon, which the tests rely on
        // when they search by that name.
        spawner->cars.push_back(platform::LoadTemplate("Saloon"));
        spawner->waypointsContainer = route;
        // A child for the spawn point to clear away; the first test checks that it is gone before
        // any car arrives.
        s->AddChild(std::make_unique<GameObject>("Placeholder"));
        engine.AddRoot(std::move(s));

        minimap = &engine.CreateGameObject("Minimap").AddComponent<platform::Minimap>();

        auto c = std::make_unique<GameObject>("Controller Switch");
        c->AddComponent<ControllerSwitch>().dropPosition = {-2.5f, 0, 0};
        sw = engine.AddRoot(std::move(c)).GetComponent<ControllerSwitch>();
    }
    void Seconds(double s) {
        // Adding 0.5 before the cut to int rounds to the nearest frame count. A quotient such as
        // 44.999 for 0.9 s still gives 45 frames instead of 44.
        for (int i = 0, n = static_cast<int>(s / 0.02 + 0.5); i < n; ++i) engine.Frame(0.02);
    }
    GameObject* Car() const { return spawner->car.get(); }
    void Take(GameObject& car) {
        // The event does not say which car is meant, so currentCar must be set before it is
        // raised.
        sw->currentCar = car.GetComponent<platform::VehicleController>();
        EventManager::instance.Get()->OnEnterCar.Raise();
        engine.Frame(0.02);
    }
    void Leave() {
        EventManager::instance.Get()->OnExitCar.Raise();
        engine.Frame(0.02);
    }
};

TEST(CarSpawner, SpawnsOneCarOnItsRouteASecondAfterTheFirstFrame) {
    TrafficWorld w;
    w.Seconds(0.9);
    EXPECT_EQ(w.Car(), nullptr);
    EXPECT_EQ(w.spawner->transform().childCount(), 0u);  // the placeholder is gone
    // The two waits stop at 0.9 s and 1.1 s, on either side of the one-second delay.
    w.Seconds(0.2);
    GameObject* car = w.Car();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->parent(), &w.spawner->gameObject());
    EXPECT_EQ(w.spawner->carCollision.get(), car->GetComponentInChildren<HitCheck>());
    auto* driver = car->GetComponent<platform::AIDriver>();
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->route.get(), w.route);
    EXPECT_EQ(driver->startWaypoint, 0);
    auto* watch = car->GetComponent<AbandonedCar>();
    ASSERT_NE(watch, nullptr);
    // The watch is attached from the start but stays off until a player has left the car;
    // otherwise ordinary traffic would be removed for being far from the player.
    EXPECT_FALSE(watch->enabled());
    EXPECT_EQ(watch->spawner.get(), w.spawner);
    // It drives off along the route.
    w.Seconds(4);
    EXPECT_GT(car->transform().position().z, 8);
}

TEST(CarSpawner, ATakenCarIsNeverRemovedWhileDrivenAndGoesOnceLeftFarBehind) {
    TrafficWorld w;
    w.Seconds(1.5);
    GameObject* car = w.Car();
    ASSERT_NE(car, nullptr);
    w.player->transform().SetPosition(car->transform().position() + Vector3(-2.5f, 0, 0));
    w.Take(*car);
    EXPECT_EQ(w.Car(), nullptr);  // the spawn point forgets it
    EXPECT_EQ(car->parent(), nullptr);
    // Without this removal the driver component would go on steering against the player.
    EXPECT_EQ(car->GetComponent<platform::AIDriver>(), nullptr);
    EXPECT_FALSE(car->GetComponent<AbandonedCar>()->enabled());
    EXPECT_EQ(w.minimap->target.get(), car);

    // Driven 80 m away from where the player got in: the watch is off while driving.
    car->transform().SetPosition({80, 0.05f, 0});
    w.Seconds(1);
    ASSERT_TRUE(car->activeSelf());
    w.Leave();  // the player stands beside it
    EXPECT_TRUE(car->GetComponent<AbandonedCar>()->enabled());
    EXPECT_EQ(w.minimap->target.get(), w.player);
    w.Seconds(1);
    // Looks the car up by name, because the car pointer would dangle if the watch had removed it.
    ASSERT_NE(w.engine.FindGameObject("Saloon"), nullptr);

    // Back in, then out and walked 49 m away: kept; 51 m: removed.
    w.Take(*car);
    // Puts the player 200 m off while the car still counts as driven, which shows that distance
    // alone does not remove it.
    w.player->transform().SetPosition(car->transform().position() + Vector3(0, 0, -200));
    w.Seconds(1);
    EXPECT_NE(w.engine.FindGameObject("Saloon"), nullptr);
    w.Leave();
    // Copied now, since the car may no longer exist when the position is needed again. The
    // distances of 49 m and 51 m then bracket the 50 m limit.
    const Vector3 at = car->transform().position();
    w.player->transform().SetPosition(at + Vector3(-49, 0, 0));
    w.Seconds(0.5);
    ASSERT_NE(w.engine.FindGameObject("Saloon"), nullptr);
    w.player->transform().SetPosition(at + Vector3(-51, 0, 0));
    w.Seconds(0.1);
    EXPECT_EQ(w.engine.FindGameObject("Saloon"), nullptr);
}

TEST(CarSpawner, AReplacementComesAfterTenToTwentyNineWholeSeconds) {
    for (uint64_t seed : {1, 2, 3, 4, 5}) {
        TrafficWorld w(seed);
        w.Seconds(1.5);
        GameObject* car = w.Car();
        ASSERT_NE(car, nullptr);
        w.Take(*car);
        w.Leave();
        w.player->transform().SetPosition({-200, 0, 0});
        // Taken just before the watch can notice the distance, so the measured delay includes the
        // frame or so until the removal. The tolerances below allow for that.
        const double removed = w.engine.time().time();
        w.Seconds(0.1);
        double spawned = -1;
        // At most 1550 frames of 0.02 s, or 31 s. That exceeds the longest delay, so a replacement
        // that never comes ends in a failure rather than an endless loop.
        for (int i = 0; i < 31 * 50 && spawned < 0; ++i) {
            w.engine.Frame(0.02);
            if (w.Car()) spawned = w.engine.time().time();
        }
        ASSERT_GT(spawned, 0) << seed;
        const double delay = spawned - removed;
        SCOPED_TRACE(seed);
        EXPECT_GE(delay, 10 - 0.05);
        EXPECT_LT(delay, 29 + 0.1);
        // Whole seconds, give or take the frame the watch saw the player gone.
        EXPECT_NEAR(delay, std::round(delay), 0.05);
        EXPECT_EQ(w.Car()->parent(), &w.spawner->gameObject());
    }
}

TEST(CarSpawner, ACarOutOfRangeIsHiddenAndKeptAndComesBackWithTheRange) {
    TrafficWorld w;
    w.Seconds(1.5);
    GameObject* car = w.Car();
    ASSERT_NE(car, nullptr);
    w.Seconds(2);
    // The range moves off with the player: the spawn point and the car are both left behind.
    w.player->transform().SetPosition({-300, 0, 0});
    w.Seconds(0.5);
    // The flag reads true while the spawn point is outside the range and false once it is back
    // inside, as the last check of this test shows.
    EXPECT_TRUE(w.spawner->inCullingDistance);
    EXPECT_FALSE(car->activeSelf());
    // Longer than the longest replacement delay of 29 s, so a spawn point that took the hidden car
    // for a lost one would have made another by now.
    w.Seconds(40);
    // The same car, still its child; no other was made.
    EXPECT_EQ(w.Car(), car);
    EXPECT_EQ(w.spawner->transform().childCount(), 1u);
    w.player->transform().SetPosition({-6, 0, -2});
    w.Seconds(0.5);
    EXPECT_TRUE(car->activeSelf());
    EXPECT_FALSE(w.spawner->inCullingDistance);
}

TEST(CarSpawner, ASlowCarBackInRangeKeepsItsFlagSoTheSpawnPointAloneHidesIt) {
    TrafficWorld w;
    w.Seconds(1.5);
    GameObject* car = w.Car();
    ASSERT_NE(car, nullptr);
    HitCheck* hit = w.spawner->carCollision.get();
    platform::Collider& range = *w.culler->GetComponent<platform::Collider>();
    // Both left the range earlier; the range comes back over a car that stands still.
    hit->OnTriggerExit(range);
    w.spawner->OnTriggerExit(range);
    EXPECT_FALSE(car->activeSelf());
    w.spawner->OnTriggerEnter(range);
    EXPECT_TRUE(car->activeSelf());
    car->GetComponent<platform::VehicleController>()->body()->SetVelocity({0, 0, 0});
    // Run by hand after the velocity is zeroed, so that the controller has taken in the standstill
    // before the range reaches the car.
    car->GetComponent<platform::VehicleController>()->FixedUpdate();
    hit->OnTriggerEnter(range);
    // The car's own flag stays set although the range is back. The spawn point must therefore hide
    // the car by itself in the next step.
    EXPECT_TRUE(hit->inCullingDistance);
    w.spawner->OnTriggerExit(range);
    EXPECT_FALSE(car->activeSelf());
}

TEST(CarSpawner, DisableCarBeforeTheFirstCarOrAfterItWasTakenDoesNothing) {
    TrafficWorld w;
    // Set by hand to reach the hiding path while there is no car yet; neither call may fail on the
    // empty reference.
    w.spawner->inCullingDistance = true;
    w.spawner->DisableCar();
    w.spawner->EnableCar();
    w.Seconds(1.5);
    GameObject* car = w.Car();
    ASSERT_NE(car, nullptr);
    w.Take(*car);
    // The same state once more, now with the car taken. The spawn point has let go of it, so
    // hiding must not reach the car the player is driving.
    w.spawner->inCullingDistance = true;
    w.spawner->DisableCar();
    EXPECT_TRUE(car->activeSelf());
}

}  // namespace
}  // namespace game
