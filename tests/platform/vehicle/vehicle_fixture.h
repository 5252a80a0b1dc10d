#pragma once

#include "platform/input/input.h"
#include "platform/input/scripted_input_backend.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/car_renderer.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/vehicle/vehicle_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace platform::vehicle_test {

// A fresh engine with a large flat ground and helpers for a car tuned as the game's template is.
class VehicleFixture : public ::testing::Test {
  protected:
    Engine engine;

    VehicleFixture() {
        auto ground = std::make_unique<GameObject>("Ground");
        ground->transform().SetLocalPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>().SetSize({4000, 1, 4000});
        engine.AddRoot(std::move(ground));
    }

    VehicleController& Car(const Vector3& at = {0, 0.05f, 0}, const std::string& name = "Car") {
        auto o = std::make_unique<GameObject>(name);
        o->transform().SetLocalPosition(at);
        auto& body = o->AddComponent<Rigidbody>();
        body.mass = 1200;
        body.angularDrag = 0.5f;
        auto& box = o->AddComponent<BoxCollider>();
        box.SetSize({1.8f, 0.9f, 4.2f});
        box.SetCenter({0, 0.8f, 0});
        auto& car = o->AddComponent<VehicleController>();
        o->AddComponent<CarRenderer>();
        // The entry volume reaches the ground: the wheels must look through it.
        auto entry = std::make_unique<GameObject>("EntryCheckCollider");
        auto& volume = entry->AddComponent<BoxCollider>();
        volume.SetTrigger(true);
        volume.SetCenter({0, 0.8f, 0});
        volume.SetSize({2.6f, 1.6f, 5});
        o->AddChild(std::move(entry));
        engine.AddRoot(std::move(o));
        return car;
    }

    void Seconds(float s) {
        for (int i = 0, n = static_cast<int>(s / 0.02f + 0.5f); i < n; ++i) engine.Frame(0.02);
    }
    // Frames until the speed passes `kmh` (or the time runs out); the seconds it took.
    float SecondsTo(VehicleController& car, float kmh, float limit) {
        for (float t = 0; t < limit; t += 0.02f) {
            if (car.speed() >= kmh) return t;
            engine.Frame(0.02);
        }
        return limit;
    }
    void Hold(Key key, bool down) { engine.Service<Input>().scripted()->HoldKey(key, down); }
    Vector3 Position(VehicleController& car) { return car.transform().position(); }
    Vector3 Forward(VehicleController& car) { return car.transform().rotation() * Vector3(0, 0, 1); }
};

}  // namespace platform::vehicle_test
