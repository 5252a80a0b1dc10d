#pragma once

#include "platform/math/types.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

namespace platform {
class GameObject;
class VehicleController;
}  // namespace platform

namespace game {

// Drives the car on its object at the player: at the player on foot, at the car the player drives. It aims
// for where the player will be `leadTime` seconds on (so a fleeing car is cut off rather than trailed),
// drives flat out on the straight and slows for a target off to the side or behind it, so it turns in
// instead of circling wide, and rams what it reaches. A car held against a wall or another car backs off on
// full lock, turns in towards the target's side and comes at the target again.
//
// It works the car's own pedals and wheel through VehicleController::SetInputs, as the traffic's AI driver
// does, with the external-controller flag set so the player's keys leave it alone. With no player in the
// scene it brakes and waits; each time it is switched on it waits startDelay first (a crew shown arriving in
// a cut-away sets off as the player gets the controls back).
class ChaseDriver : public platform::Behaviour {
  public:
    bool runsPeopleDown = false;  // keeps the car's hit volume; off, its own crew on foot is safe from it
    float startDelay = 0;         // seconds on the brake each time it is switched on, before it sets off
    float cruiseSpeed = 60;       // km/h with the target ahead
    float turnSpeed = 22;         // km/h with the target square to the side or behind
    float leadTime = 0.6f;        // seconds: how far ahead of a moving target it aims
    float maxLead = 12;           // metres: the lead never goes further than this
    float stuckSpeed = 3;         // km/h: slower than this on the throttle counts as held up
    float stuckTime = 1.2f;       // seconds held up before backing off
    float reverseTime = 1.4f;     // seconds spent backing off
    float detourTime = 1.5f;      // seconds on full lock towards the target's side after backing off
    bool reversing = false;       // run time: backing off now
    float heldUp = 0;             // run time: seconds held up so far
    platform::Vector3 aimPoint{0, 0, 0};  // run time: where it steered for at the last step

    void Describe(platform::Fields& f) override;
    void FixedUpdate() override;

    // The object hunted now: the player's car while the player drives, else the player's object; null with
    // no player.
    static platform::GameObject* Quarry();

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    platform::Vector3 LeadPoint(platform::GameObject& quarry, float dt);

    platform::Ref<platform::VehicleController> car_;
    platform::Ref<platform::GameObject> lastQuarry_;
    platform::Vector3 lastQuarryPosition_{0, 0, 0};
    platform::Vector3 quarryVelocity_{0, 0, 0};
    float waitLeft_ = 0;
    float reverseLeft_ = 0;
    float detourLeft_ = 0;
    float turnSide_ = 1;  // +1 round to the right, -1 to the left
};

}  // namespace game
