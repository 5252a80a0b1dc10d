// The switch between on foot and driving, over a world built in code: the player (a health behaviour and a
// kinematic capsule tagged "Player"), the play screen's pieces as plain objects, the culling volume, a chase
// camera, and the content's car (its entry volume carries CarEntryCheck).
#include "vehicles/controller_switch.h"
#include "characters/object_culler.h"
#include "core/event_manager.h"
#include "platform/math/rotation.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/chase_camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template.h"
#include "platform/vehicle/vehicle_controller.h"
#include "player/player_health.h"
#include "vehicles/vehicle_test_world.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;

struct SwitchWorld {
    platform::Engine engine;
    GameObject* player = nullptr;
    GameObject* enterBtn = nullptr;
    GameObject* exitBtn = nullptr;
    GameObject* playerCamera = nullptr;
    GameObject* tpsCanvas = nullptr;
    GameObject* vehicleCanvas = nullptr;
    platform::ChaseCamera* chase = nullptr;
    ObjectCuller* culler = nullptr;
    ControllerSwitch* sw = nullptr;
    platform::VehicleController* car = nullptr;
    EventManager* bus = nullptr;

    SwitchWorld() {
        bus = &engine.CreateGameObject("EventManager").AddComponent<EventManager>();
        vehicle_test::AddGround(engine, 200);
        // On the player's layer: a car's entry volume meets only that layer (and triggers).
        player = &vehicle_test::AddPlayer(engine, {-10, 0, 0}, platform::Layers::NameToLayer("Player"));
        playerCamera = &player->AddChild(std::make_unique<GameObject>("Follow Camera"));

        enterBtn = &engine.CreateGameObject("Enter Car");
        exitBtn = &engine.CreateGameObject("Exit Car");
        tpsCanvas = &engine.CreateGameObject("TPS Controls");
        vehicleCanvas = &engine.CreateGameObject("Driving Controls");
        chase = &engine.CreateGameObject("Chase Camera").AddComponent<platform::ChaseCamera>();
        culler = &engine.CreateGameObject("Culler").AddComponent<ObjectCuller>();
        culler->followTarget = player;

        GameObject* carObject = platform::Instantiate(platform::LoadTemplate("Car"), Vector3(0, 0.05f, 0),
                                                      platform::QuaternionFromEuler({0, 90, 0}));
        car = carObject->GetComponent<platform::VehicleController>();
        for (const char* part : {"Navigator", "Detector"})
            carObject->AddChild(std::make_unique<GameObject>(part));
        auto collisions = std::make_unique<GameObject>("Player Collisions");
        collisions->SetActive(false);
        carObject->AddChild(std::move(collisions));

        auto s = std::make_unique<GameObject>("Controller Switch");
        auto& c = s->AddComponent<ControllerSwitch>();
        c.enterCarBtn = enterBtn;
        c.exitCarBtn = exitBtn;
        c.playerCamera = playerCamera;
        c.tpsCanvas = tpsCanvas;
        c.vehicleCamera = chase;
        c.vehicleCanvas = vehicleCanvas;
        c.dropPosition = {-2, 0, 1};
        sw = engine.AddRoot(std::move(s)).GetComponent<ControllerSwitch>();
        Frames(3);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(0.02);
    }
    void WalkTo(const Vector3& at) {
        player->transform().SetPosition(at);
        Frames(3);
    }
    GameObject& CarObject() { return car->gameObject(); }
    GameObject* CarChild(const char* name) {
        platform::Transform* t = CarObject().transform().Find(name);
        return t ? &t->gameObject() : nullptr;
    }
    // What is shown, as a word per piece, to compare whole states at once.
    std::string Shown() {
        std::string s;
        for (auto [name, o] : {std::pair{"player", player},
                               {"camera", playerCamera},
                               {"tps", tpsCanvas},
                               {"driving", vehicleCanvas},
                               {"chase", &chase->gameObject()},
                               {"enter", enterBtn},
                               {"exit", exitBtn}}) {
            if (o->activeInHierarchy()) s += std::string(s.empty() ? "" : " ") + name;
        }
        return s;
    }
};

TEST(ControllerSwitch, StartsOnFootWithEveryCarIgnoringItsDriver) {
    SwitchWorld w;
    EXPECT_EQ(ControllerSwitch::instance.TryGet(), w.sw);
    EXPECT_EQ(w.sw->player.get(), w.player);
    EXPECT_EQ(w.Shown(), "player camera tps");
    EXPECT_FALSE(w.sw->inCar);
    EXPECT_FALSE(w.car->controllable);
}

TEST(ControllerSwitch, TheEntryVolumeOffersTheCarOnlyWhileThePlayerStandsInIt) {
    SwitchWorld w;
    w.WalkTo({0, 0, 1});
    EXPECT_EQ(w.Shown(), "player camera tps enter");
    EXPECT_EQ(w.sw->currentCar.get(), w.car);
    w.WalkTo({-10, 0, 0});
    EXPECT_EQ(w.Shown(), "player camera tps");
    EXPECT_EQ(w.sw->currentCar.get(), nullptr);
}

TEST(ControllerSwitch, EnteringHandsTheCarToThePlayerAndLeavingPutsThePlayerDownBesideIt) {
    SwitchWorld w;
    w.WalkTo({0, 0, 1});
    w.car->externalController = true;
    w.bus->OnEnterCar.Raise();
    w.Frames(1);
    EXPECT_EQ(w.Shown(), "driving chase exit");
    EXPECT_TRUE(w.sw->inCar);
    EXPECT_TRUE(w.car->controllable);
    EXPECT_FALSE(w.car->externalController);
    EXPECT_EQ(w.chase->target.get(), &w.CarObject());
    EXPECT_EQ(w.CarChild("EntryCheckCollider")->tag(), "Player");
    EXPECT_EQ(w.culler->followTarget.get(), &w.CarObject());
    EXPECT_TRUE(w.CarChild("Player Collisions")->activeSelf());
    EXPECT_EQ(w.CarChild("Navigator"), nullptr);
    EXPECT_EQ(w.CarChild("Detector"), nullptr);

    // Drive off and turn, then get out: put down at the car + dropPosition in world axes, facing its way.
    w.car->transform().SetPositionAndRotation({30, 0.05f, 10}, platform::QuaternionFromEuler({0, 200, 0}));
    w.Frames(2);
    const Vector3 carAt = w.CarObject().transform().position();
    const platform::Quaternion carFacing = w.CarObject().transform().rotation();
    w.bus->OnExitCar.Raise();
    EXPECT_EQ(w.Shown(), "player camera tps");
    EXPECT_FALSE(w.sw->inCar);
    EXPECT_FALSE(w.car->controllable);
    EXPECT_NEAR(glm::distance(w.player->transform().position(), carAt + Vector3(-2, 0, 1)), 0, 1e-4f);
    EXPECT_GT(std::abs(glm::dot(w.player->transform().rotation(), carFacing)), 0.9999f);
    EXPECT_EQ(w.CarChild("EntryCheckCollider")->tag(), "Untagged");
    EXPECT_EQ(w.culler->followTarget.get(), w.player);
    EXPECT_FALSE(w.CarChild("Player Collisions")->activeSelf());
    EXPECT_EQ(w.sw->currentCar.get(), w.car);  // kept after leaving

    // Beside the car again: its volume offers it, and getting back in works.
    w.Frames(3);
    EXPECT_EQ(w.Shown(), "player camera tps enter");
    w.bus->OnEnterCar.Raise();
    EXPECT_EQ(w.Shown(), "driving chase exit");
}

TEST(ControllerSwitch, LeavingWithoutACarDoesNothingAndLeavingTwiceIsHarmless) {
    SwitchWorld w;
    const Vector3 before = w.player->transform().position();
    w.bus->OnExitCar.Raise();
    EXPECT_EQ(w.player->transform().position(), before);
    EXPECT_EQ(w.Shown(), "player camera tps");

    // On foot with a car named (standing in its volume): leaving puts the player beside that car again.
    w.WalkTo({0, 0, 1});
    w.bus->OnExitCar.Raise();
    EXPECT_NEAR(glm::distance(w.player->transform().position(),
                              w.CarObject().transform().position() + Vector3(-2, 0, 1)),
                0, 1e-4f);
    EXPECT_EQ(w.Shown(), "player camera tps");
    EXPECT_FALSE(w.sw->inCar);
}

TEST(ControllerSwitch, ADropPointInsideALongCarIsMovedOnUntilThePlayerStandsClearOfIt) {
    SwitchWorld w;
    w.WalkTo({0, 0, 1});
    w.bus->OnEnterCar.Raise();
    w.Frames(1);
    // Facing along the offset, whose 1.5 m falls inside the 4.2 m body: put down behind the tail instead.
    w.sw->dropPosition = {-1.5f, 0, 0};
    w.car->transform().SetPositionAndRotation({30, 0.05f, 10}, platform::QuaternionFromEuler({0, 90, 0}));
    w.Frames(2);
    const Vector3 carAt = w.CarObject().transform().position();
    w.bus->OnExitCar.Raise();
    const Vector3 at = w.player->transform().position();
    EXPECT_LT(at.x, carAt.x - 2.1f - 0.4f);
    EXPECT_GT(at.x, carAt.x - 3.5f);
    EXPECT_NEAR(at.z, carAt.z, 1e-3f);
}

}  // namespace
}  // namespace game
