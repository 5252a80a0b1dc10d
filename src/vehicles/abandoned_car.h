#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

namespace game {

class CarSpawner;

// The watch on a traffic car the player has taken and left: once the player is more than maxDistance away
// (measured from the player's object, which stays where the player got into another car), the car tells its
// spawn point (OnCarDestroyed) and removes itself. Disabled while the player drives it.
class AbandonedCar : public platform::Behaviour {
  public:
    float maxDistance = 50;  // metres
    float maxDistanceSqr = 0;
    float currentDistanceSqr = 0;
    platform::Ref<CarSpawner> spawner;

    void Describe(platform::Fields& f) override;

  protected:
    void Start() override;
    void Update() override;

  private:
    bool removed_ = false;
};

}  // namespace game
