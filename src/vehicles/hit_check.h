#pragma once

#include "platform/math/types.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

namespace platform {
class VehicleController;
}  // namespace platform

namespace game {

class HealthManager;

// The hit volume round a traffic car. A character (shapes tagged "NPC") it meets while the car moves at
// kRunDownSpeed or more over the ground (forwards, backwards or sliding) is killed outright, thrown along the
// car's way, with the "Car Hit" sound and a slow-motion moment (OnTriggerSlowmo). Slower, a living
// character steps aside out of the car's path instead, so a creeping car never wedges itself against a
// body that the physics treats as immovable.
//
// It also tells the car's spawn point when the culling volume has left it (see CarSpawner::DisableCar);
// its own flag is cleared only by an entry at speed, as the spawner expects.
class HitCheck : public platform::Behaviour {
  public:
    static constexpr float kRunDownSpeed = 25;   // km/h over the ground
    static constexpr float kThrow = 25;          // impulse on the shape hit, along the car's way
    static constexpr float kStepAsideSpeed = 3;  // km/h: a car slower than this is standing, nobody is pushed
    static constexpr float kStepAsideMargin = 0.7f;  // metres kept from the car's side

    platform::Ref<platform::VehicleController> car;
    bool inCullingDistance = false;

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

    void Describe(platform::Fields& f) override;

  protected:
    void Start() override;

  private:
    void RunDown(platform::Collider& other, HealthManager& health);
    void StepAside(HealthManager& health);
    platform::Vector3 Way() const;
};

}  // namespace game
