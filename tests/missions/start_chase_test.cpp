#include "missions/start_chase.h"

#include "mission_world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/transform.h"

#include <gtest/gtest.h>

#include <memory>

namespace game::missions_test {
namespace {

using platform::Vector3;

struct ChaseProbe : platform::Trackable {
    int raised = 0;
    void Started() { ++raised; }
};

// The chase trigger across a lane and things driven through it by hand: a car (a kinematic body whose entry
// volume and collision box are tagged as the player's while it is driven) and a walker.
struct TriggerWorld : MissionWorld {
    ChaseProbe probe;
    GameObject* trigger = nullptr;

    TriggerWorld() {
        bus->OnStartChase.Add(&probe, &ChaseProbe::Started);
        trigger = &engine.CreateGameObject("Chase Trigger");
        auto& box = trigger->AddComponent<platform::BoxCollider>();
        box.SetTrigger(true);
        box.SetSize({10, 3, 2});
        trigger->AddComponent<StartChase>().targetTag = "Player";
    }
    GameObject& Car(const char* tag) {
        GameObject& car = engine.CreateGameObject("Car");
        car.transform().SetPosition({0, 0, -20});
        car.AddComponent<platform::Rigidbody>().isKinematic = true;
        car.AddComponent<platform::BoxCollider>().SetSize({1.8f, 1, 4.4f});
        for (auto [name, length] : {std::pair{"Entry", 5.6f}, {"Player Collisions", 4.4f}}) {
            auto shape = std::make_unique<GameObject>(name);
            shape->SetTag(tag);
            auto& c = shape->AddComponent<platform::BoxCollider>();
            c.SetTrigger(true);
            c.SetSize({2, 1.6f, length});
            car.AddChild(std::move(shape));
        }
        return car;
    }
    // Moves `mover` along z in 0.25 m steps, one physics step each.
    void DriveTo(GameObject& mover, float z) {
        Vector3 at = mover.transform().position();
        const float step = z > at.z ? 0.25f : -0.25f;
        while ((step > 0 && at.z < z) || (step < 0 && at.z > z)) {
            at.z += step;
            mover.transform().SetPosition(at);
            Frames(1);
        }
    }
};

TEST(StartChase, ADrivenCarArrivingRaisesTheChaseOnceAndEveryNewArrivalRaisesItAgain) {
    TriggerWorld w;
    GameObject& car = w.Car("Player");
    w.Frames(1);
    w.DriveTo(car, 0);
    EXPECT_EQ(w.probe.raised, 1);  // two tagged shapes, one arrival
    w.DriveTo(car, 20);
    EXPECT_EQ(w.probe.raised, 1);
    w.DriveTo(car, 0);  // back in: the trigger was never disarmed
    EXPECT_EQ(w.probe.raised, 2);
}

TEST(StartChase, ShapesWithAnotherTagPassUnnoticed) {
    TriggerWorld w;
    GameObject& car = w.Car("Untagged");
    w.Frames(1);
    w.DriveTo(car, 20);
    EXPECT_EQ(w.probe.raised, 0);
}

TEST(StartChase, AShapeSwitchedOffInsideDoesNotHideTheNextArrivalOfItsBody) {
    TriggerWorld w;
    GameObject& car = w.Car("Player");
    w.Frames(1);
    w.DriveTo(car, 0);
    ASSERT_EQ(w.probe.raised, 1);
    // Both tagged shapes go off inside the volume (no leave is reported for them) and come back after the
    // car has left: coming back in is a new arrival.
    for (const char* name : {"Entry", "Player Collisions"})
        car.transform().Find(name)->gameObject().SetActive(false);
    w.DriveTo(car, 20);
    for (const char* name : {"Entry", "Player Collisions"})
        car.transform().Find(name)->gameObject().SetActive(true);
    w.Frames(1);
    w.DriveTo(car, 0);
    EXPECT_EQ(w.probe.raised, 2);
}

}  // namespace
}  // namespace game::missions_test
