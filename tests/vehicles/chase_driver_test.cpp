// The hunting driver on a flat ground: it reaches a player standing anywhere round it, cuts off a car driving
// across its bows, backs off a wall it ran into and comes round it, waits with no player at all and sets off
// only after its start delay.
#include "vehicles/chase_driver.h"

#include "core/player_car_source.h"
#include "platform/math/rotation.h"
#include "platform/physics/box_collider.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_fixture.h"
#include "vehicles/vehicle_test_world.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>
#include <memory>

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;

// Stands in for the controller switch: the car the player drives, or none.
struct Seat : PlayerCarSource {
    GameObject* car = nullptr;
    GameObject* PlayerCar() const override { return car; }
};

class ChaseDriverTest : public platform::vehicle_test::VehicleFixture {
  protected:
    ChaseDriver& Hunter(const Vector3& at = {0, 0.05f, 0}) {
        platform::VehicleController& car = Car(at, "Hunter");
        return car.gameObject().AddComponent<ChaseDriver>();
    }
    static float Distance(const GameObject& a, const Vector3& b) {
        const Vector3 d = a.transform().position() - b;
        return std::sqrt(d.x * d.x + d.z * d.z);
    }
    // The closest the hunter came to `target` (its place read every frame) within `seconds`.
    float Closest(ChaseDriver& hunter, GameObject& target, float seconds) {
        float closest = 1e9f;
        for (float t = 0; t < seconds; t += 0.02f) {
            engine.Frame(0.02);
            closest = std::min(closest, Distance(hunter.gameObject(), target.transform().position()));
        }
        return closest;
    }
};

class ChaseDriverBearing : public ChaseDriverTest, public ::testing::WithParamInterface<float> {};

TEST_P(ChaseDriverBearing, ReachesAPlayerStandingAnywhereRoundIt) {
    const float bearing = glm::radians(GetParam());  // from the car's nose (+z), clockwise
    ChaseDriver& hunter = Hunter();
    GameObject& player =
        vehicle_test::AddPlayer(engine, Vector3(std::sin(bearing), 0, std::cos(bearing)) * 35.0f);
    // Close enough to bump into it: the body's half length plus the capsule.
    EXPECT_LT(Closest(hunter, player, 14), 3.5f) << "player at " << GetParam() << " degrees";
    EXPECT_TRUE(hunter.gameObject().GetComponent<platform::VehicleController>()->externalController);
}

INSTANTIATE_TEST_SUITE_P(Bearings, ChaseDriverBearing,
                         ::testing::Values(0.0f, 60.0f, 90.0f, -120.0f, 180.0f));

TEST_F(ChaseDriverTest, HuntsTheCarThePlayerDrivesAndAimsAheadOfIt) {
    ChaseDriver& hunter = Hunter();
    vehicle_test::AddPlayer(engine, {0, 0, -30});  // left behind on foot where the car was taken
    Seat& seat = engine.CreateGameObject("Switch").AddComponent<Seat>();
    // The player's car crosses 40 m ahead, left to right at 30 km/h, moved by hand as a kinematic target.
    GameObject& getaway = engine.CreateGameObject("Getaway");
    getaway.transform().SetPosition({-30, 0, 40});
    seat.car = &getaway;
    const float step = 30 / 3.6f * 0.02f;
    float closest = 1e9f;
    bool ledAhead = false;
    for (int i = 0; i < 500; ++i) {
        getaway.transform().SetPosition(getaway.transform().position() + Vector3(step, 0, 0));
        engine.Frame(0.02);
        if (i == 100) ledAhead = hunter.aimPoint.x > getaway.transform().position().x + 2;
        closest = std::min(closest, Distance(hunter.gameObject(), getaway.transform().position()));
    }
    EXPECT_TRUE(ledAhead) << "aim " << hunter.aimPoint.x << ", car " << getaway.transform().position().x;
    EXPECT_LT(closest, 4);
}

TEST_F(ChaseDriverTest, BacksOffAWallInItsWayAndComesRoundIt) {
    ChaseDriver& hunter = Hunter();
    // A wall just ahead of the bonnet, too wide to steer round from there; the player beyond its end.
    auto wall = std::make_unique<GameObject>("Wall");
    wall->transform().SetLocalPosition({0, 1, 4});
    wall->AddComponent<platform::BoxCollider>().SetSize({8, 2, 1});
    engine.AddRoot(std::move(wall));
    GameObject& player = vehicle_test::AddPlayer(engine, {9, 0, 22});
    bool backedOff = false;
    float closest = 1e9f;
    for (float t = 0; t < 25; t += 0.02f) {
        engine.Frame(0.02);
        backedOff = backedOff || hunter.reversing;
        closest = std::min(closest, Distance(hunter.gameObject(), player.transform().position()));
    }
    EXPECT_TRUE(backedOff);
    EXPECT_LT(closest, 3.5f);
}

TEST_F(ChaseDriverTest, WaitsOnTheBrakeWithNoPlayer) {
    ChaseDriver& hunter = Hunter();
    Seconds(2);
    const auto* car = hunter.gameObject().GetComponent<platform::VehicleController>();
    EXPECT_FLOAT_EQ(car->inputs().brake, 1);
    EXPECT_FLOAT_EQ(car->inputs().throttle, 0);
    EXPECT_LT(Distance(hunter.gameObject(), {0, 0, 0}), 0.2f);
}

TEST_F(ChaseDriverTest, WaitsItsStartDelayEachTimeItIsSwitchedOn) {
    ChaseDriver& hunter = Hunter();
    hunter.startDelay = 1.5f;
    vehicle_test::AddPlayer(engine, {0, 0, 30});
    Seconds(1.4f);
    EXPECT_LT(Distance(hunter.gameObject(), {0, 0, 0}), 0.2f);
    Seconds(1.5f);
    EXPECT_GT(Distance(hunter.gameObject(), {0, 0, 0}), 2);
    hunter.gameObject().SetActive(false);
    Seconds(3);
    const Vector3 parked = hunter.transform().position();
    hunter.gameObject().SetActive(true);
    Seconds(1.4f);
    EXPECT_LT(Distance(hunter.gameObject(), parked), 0.3f);
    Seconds(1.5f);
    EXPECT_GT(Distance(hunter.gameObject(), parked), 2);
}

}  // namespace
}  // namespace game
