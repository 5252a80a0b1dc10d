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

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;

// Leaves out height: the car's origin rides at 0.05 m while the player is put down at 0, so a full
// 3D distance would fail the 1 mm checks even with the player on the right spot.
float FlatDistance(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// One world for each test. The engine owns the objects and the pointers here only look at them, so
// none may be used after its object is destroyed or once the world goes out of scope.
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

    // The order matters. The bus, the player and the play screen's pieces come first, and the
    // switch comes last with its references already filled in before AddRoot hands it to the
    // engine. The three frames let it start and settle before a test reads anything.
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

        // Yaw 90 turns the nose to +x and the car's left side to +z. The spot (0, 0, 1) that the
        // tests walk to is therefore one metre to the car's left, (-1, 0, 0) in its own frame.
        GameObject* carObject = platform::Instantiate(platform::LoadTemplate("Car"), Vector3(0, 0.05f, 0),
                                                      platform::QuaternionFromEuler({0, 90, 0}));
        car = carObject->GetComponent<platform::VehicleController>();
        // Plain children under the names that entering the car removes, so that a later CarChild
        // on them gives null.
        for (const char* part : {"Navigator", "Detector"})
            carObject->AddChild(std::make_unique<GameObject>(part));
        auto collisions = std::make_unique<GameObject>("Player Collisions");
        // Starts switched off, so that entering must turn it on and leaving must turn it off again
        // for the checks to pass.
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
        c.dropPosition = {-1.5f, 0, 0.5f};
        sw = engine.AddRoot(std::move(s)).GetComponent<ControllerSwitch>();
        Frames(3);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(0.02);
    }
    void WalkTo(const Vector3& at) {
        player->transform().SetPosition(at);
        // Setting the position alone tells the entry volume nothing: it notices who stands in it
        // as the physics steps, so some frames must run before the offer is read.
        Frames(3);
    }
    GameObject& CarObject() { return car->gameObject(); }
    // Moves the car, body and all (a transform alone is overwritten by the body's pose at the next step).
    void PlaceCar(const Vector3& at, const platform::Quaternion& facing) {
        car->transform().SetPositionAndRotation(at, facing);
        if (platform::Rigidbody* body = car->body()) {
            body->SetPosition(at);
            body->SetRotation(facing);
            // Any speed left from before would carry the car off during the frames below, and
            // callers assert that it is still within 5 cm of where it was put.
            body->SetVelocity({0, 0, 0});
            body->SetAngularVelocity({0, 0, 0});
        }
        Frames(2);
    }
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
            // Asks for activeInHierarchy, since the follow camera is a child of the player and
            // disappears with it even while its own flag stays on. The words come in the fixed
            // order of the list, with a space before each but the first, so whole strings can be
            // compared.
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
    // Walking out of the volume on foot clears the car, whereas getting out of a driven car keeps
    // it, as the next test shows.
    EXPECT_EQ(w.sw->currentCar.get(), nullptr);
}

TEST(ControllerSwitch, EnteringHandsTheCarToThePlayerAndLeavingPutsThePlayerDownBesideIt) {
    SwitchWorld w;
    w.WalkTo({0, 0, 1});
    // Set by hand so that the false read after entering shows the switch took the car from its
    // driver, not that the flag was off all along.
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

    // Drive off and turn, then get out: put down beside the car, dropPosition turned with it, facing its way.
    w.PlaceCar({30, 0.05f, 10}, platform::QuaternionFromEuler({0, 200, 0}));
    // The place is read back, not assumed, as the physics has run since the car was set down. The
    // check then stops the test early if the car slid away, before the drop is blamed.
    const Vector3 carAt = w.CarObject().transform().position();
    ASSERT_LT(FlatDistance(carAt, {30, 0, 10}), 0.05f);
    const platform::Quaternion carFacing = w.CarObject().transform().rotation();
    w.bus->OnExitCar.Raise();
    EXPECT_EQ(w.Shown(), "player camera tps");
    EXPECT_FALSE(w.sw->inCar);
    EXPECT_FALSE(w.car->controllable);
    // No frame runs between the raise and this check, so the player must be moved inside the event
    // itself. With the car turned 200 degrees at (30, 10), the offset comes out at about (1.24,
    // -0.98), which puts the player near (31.24, 9.02).
    EXPECT_LT(FlatDistance(w.player->transform().position(),
                           w.CarObject().transform().TransformPoint({-1.5f, 0, 0.5f})),
              1e-3f);
    EXPECT_NEAR(w.player->transform().position().y, 0, 1e-3f);  // on the ground, not at the car's height
    // A quaternion and its negative are the same rotation, hence the absolute value. The limit of
    // 0.9999 allows about 1.6 degrees between the two.
    EXPECT_GT(std::abs(glm::dot(w.player->transform().rotation(), carFacing)), 0.9999f);
    EXPECT_EQ(w.CarChild("EntryCheckCollider")->tag(), "Untagged");
    EXPECT_EQ(w.culler->followTarget.get(), w.player);
    EXPECT_FALSE(w.CarChild("Player Collisions")->activeSelf());
    EXPECT_EQ(w.sw->currentCar.get(), w.car);  // kept after leaving

    // Beside the car again: its volume offers it, and getting back in works.
    w.Frames(3);
    EXPECT_EQ(w.Shown(), "player camera tps enter");
    w.bus->OnEnterCar.Raise();
    // Read straight after the raise with no frame between, so the pieces must be swapped within
    // the event.
    EXPECT_EQ(w.Shown(), "driving chase exit");
}

TEST(ControllerSwitch, LeavingWithoutACarDoesNothingAndLeavingTwiceIsHarmless) {
    SwitchWorld w;
    const Vector3 before = w.player->transform().position();
    // The player has not been near the car yet, so no car is named and the exit has nobody to put
    // down. Exact equality holds as no frame runs in between.
    w.bus->OnExitCar.Raise();
    EXPECT_EQ(w.player->transform().position(), before);
    EXPECT_EQ(w.Shown(), "player camera tps");

    // On foot with a car named (standing in its volume): leaving puts the player beside that car again.
    w.WalkTo({0, 0, 1});
    // The exit goes by the car that is named, not by whether the player is driving. The car faces
    // +x here, so the player moves from (0, 0, 1) to (0.5, 0, 1.5). The enter button shown by the
    // walk is hidden again too.
    w.bus->OnExitCar.Raise();
    EXPECT_LT(FlatDistance(w.player->transform().position(),
                           w.CarObject().transform().TransformPoint({-1.5f, 0, 0.5f})),
              1e-3f);
    EXPECT_EQ(w.Shown(), "player camera tps");
    EXPECT_FALSE(w.sw->inCar);
}

TEST(ControllerSwitch, LeavingPutsThePlayerBesideTheDriversDoorOrTheFirstFreeSpotRoundTheCar) {
    // The car (4.2 m long, 1.8 m wide) stands somewhere new for each case, turned its own way; walls and a
    // parked car are placed round it in its own frame (x to its right, z ahead). The spot expected is in
    // that frame too.
    struct Block {
        Vector3 centre, size;
        const char* layer;
    };
    // Each case blocks one more spot than an earlier one, which fixes the order: door, other side,
    // behind, in front. The alley walls begin 1.5 m out, inside the capsule's reach at either
    // door, but leave the middle open at the back. The wall behind spans z from -3.5 to -2.9, and
    // a capsule at -2.7 would reach -3.1.
    struct Case {
        const char* what;
        float yaw;
        Vector3 drop;
        std::vector<Block> blocks;
        Vector3 expected;
    } cases[] = {
        {"open ground: the driver's door", 0, {-1.5f, 0, 0}, {}, {-1.5f, 0, 0}},
        {"turned: the door is still on its left", 90, {-1.5f, 0, 0}, {}, {-1.5f, 0, 0}},
        {"a wall at the door: the other side",
         200,
         {-1.5f, 0, 0},
         {{{-2, 2, 0}, {0.6f, 4, 12}, "Building"}},
         {1.5f, 0, 0}},
        {"a car parked at the door: the other side",
         270,
         {-1.5f, 0, 0},
         {{{-2.4f, 0.8f, 0}, {1.8f, 1.2f, 4.4f}, "Car"}},
         {1.5f, 0, 0}},
        {"an alley, walls both sides: behind",
         30,
         {-1.5f, 0, 0},
         {{{-1.8f, 2, 0}, {0.6f, 4, 5}, "Building"}, {{1.8f, 2, 0}, {0.6f, 4, 5}, "Building"}},
         {0, 0, -2.7f}},
        {"an alley closed behind: in front",
         0,
         {-1.5f, 0, 0},
         {{{-1.8f, 2, 0}, {0.6f, 4, 5}, "Building"},
          {{1.8f, 2, 0}, {0.6f, 4, 5}, "Building"},
          {{0, 2, -3.2f}, {4, 4, 0.6f}, "Building"}},
         {0, 0, 2.7f}},
        {"too small an offset: past the door, not in the seat", 0, {-0.5f, 0, 0.4f}, {}, {-1.5f, 0, 0.4f}},
    };
    SwitchWorld w;
    w.WalkTo({0, 0, 1});
    // Every pass of the loop begins with the player in the car, so the first entry is made here
    // and the later ones at the end of each pass.
    w.bus->OnEnterCar.Raise();
    w.Frames(1);
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.what);
        const Vector3 at(60.0f * static_cast<float>(k + 1), 0.05f, -40);
        const platform::Quaternion turn = platform::QuaternionFromEuler({0, c.yaw, 0});
        std::vector<GameObject*> placed;
        for (const Block& b : c.blocks) {
            GameObject& o = w.engine.CreateGameObject("Block");
            o.SetLayer(platform::Layers::NameToLayer(b.layer));
            // Offset and turn both follow the car. For the parked car, the fourth case, the car is
            // at (240, 0.05, -40) with yaw 270, so a centre 2.4 m to its left lands at (240, 0.85,
            // -42.4).
            o.transform().SetPositionAndRotation(at + turn * b.centre, turn);
            o.AddComponent<platform::BoxCollider>().SetSize(b.size);
            placed.push_back(&o);
        }
        w.sw->dropPosition = c.drop;
        // Comes after the blocks are built: the frames it runs let the physics take them in before
        // the exit looks for a free spot.
        w.PlaceCar(at, turn);
        ASSERT_LT(FlatDistance(w.CarObject().transform().position(), at), 0.05f);
        w.bus->OnExitCar.Raise();
        const Vector3 expected = w.CarObject().transform().TransformPoint(c.expected);
        EXPECT_LT(FlatDistance(w.player->transform().position(), expected), 0.02f)
            << w.player->transform().position().x << ", " << w.player->transform().position().z;
        // Works without walking to the car because the switch keeps the car it last left.
        w.bus->OnEnterCar.Raise();
        w.Frames(1);
        // The blocks must be gone before the next case, and the pointers in `placed` must not be
        // used after this.
        for (GameObject* o : placed) w.engine.Destroy(*o);
        w.Frames(1);
    }
}

}  // namespace
}  // namespace game
