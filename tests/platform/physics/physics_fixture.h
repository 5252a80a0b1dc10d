/*
 * Gives the physics tests an engine of their own, one-line builders for objects with colliders and
 * bodies, and a log of the messages those objects receive. The builders hand each object to the
 * engine, which owns it from then on, and return a reference for the test to adjust. Time moves
 * only when a test runs frames, through Steps or the engine itself. Listeners write to the one
 * log, so it shows the order of messages across objects.
 */
#pragma once

#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace platform::physics_test {

// Records what a collider's object hears, as "Enter:<other>" / "Exit:<other>" / "Hit:<other>".
class Listener : public Behaviour {
  public:
    // While this is null nothing is logged, but collisions are still recorded below.
    std::vector<std::string>* log = nullptr;
    std::vector<Collision> collisions;
    void OnTriggerEnter(Collider& other) override { Add("Enter:" + other.gameObject().name()); }
    void OnTriggerExit(Collider& other) override { Add("Exit:" + other.gameObject().name()); }
    void OnCollisionEnter(const Collision& c) override {
        // Stores a copy, so a test can examine the contacts after the step that reported them.
        collisions.push_back(c);
        Add("Hit:" + c.gameObject->name());
    }

  private:
    void Add(const std::string& s) {
        if (log) log->push_back(gameObject().name() + " " + s);
    }
};

// A fresh engine with helpers that build one object in one line.
class PhysicsFixture : public ::testing::Test {
  protected:
    // Members are destroyed in reverse order, so declaring the log first keeps the listeners'
    // pointers to it valid while the engine is torn down.
    std::vector<std::string> log;  // outlives the engine
    Engine engine;

    PhysicsWorld& world() { return engine.Service<PhysicsWorld>(); }

    GameObject& Object(const std::string& name, const Vector3& position, int layer = 0) {
        auto o = std::make_unique<GameObject>(name);
        o->transform().SetLocalPosition(position);
        o->SetLayer(layer);
        return engine.AddRoot(std::move(o));
    }
    BoxCollider& Box(const std::string& name, const Vector3& position, const Vector3& size,
                     bool trigger = false, int layer = 0) {
        auto o = std::make_unique<GameObject>(name);
        o->transform().SetLocalPosition(position);
        o->SetLayer(layer);
        // Size and trigger flag are set while the object is still detached, so it joins the engine
        // complete. The reference stays good after AddRoot because moving the unique_ptr passes on
        // ownership without moving the object.
        auto& b = o->AddComponent<BoxCollider>();
        b.SetSize(size);
        b.SetTrigger(trigger);
        engine.AddRoot(std::move(o));
        return b;
    }
    // A box collider on an object with a body, built detached so both register together.
    Rigidbody& BoxBody(const std::string& name, const Vector3& position, const Vector3& size, bool kinematic,
                       bool trigger = false, int layer = 0) {
        auto o = std::make_unique<GameObject>(name);
        o->transform().SetLocalPosition(position);
        o->SetLayer(layer);
        auto& body = o->AddComponent<Rigidbody>();
        body.isKinematic = kinematic;
        auto& box = o->AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        engine.AddRoot(std::move(o));
        return body;
    }
    Rigidbody& SphereBody(const std::string& name, const Vector3& position, float radius) {
        auto o = std::make_unique<GameObject>(name);
        o->transform().SetLocalPosition(position);
        auto& body = o->AddComponent<Rigidbody>();
        o->AddComponent<SphereCollider>().SetRadius(radius);
        engine.AddRoot(std::move(o));
        return body;
    }
    // Each call adds another Listener, so listening twice to one object would log its messages
    // twice.
    Listener& Listen(GameObject& o) {
        auto& l = o.AddComponent<Listener>();
        l.log = &log;
        return l;
    }
    void Steps(int n) {
        // A frame is 0.02 s, so Steps(50) runs one second.
        for (int i = 0; i < n; ++i) engine.Frame(0.02);
    }
    // The slab is 1 thick and centred at y = -0.5, which puts its top at y = 0.
    BoxCollider& Ground() { return Box("Ground", {0, -0.5f, 0}, {200, 1, 200}); }
};

}  // namespace platform::physics_test
