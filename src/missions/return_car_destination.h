#pragma once

#include "platform/scene/behaviour.h"

namespace game {

// The delivery point of the car missions: a trigger volume that wins the running level when the car tagged
// "CarToReturn" drives in. It counts once: the car's other shapes, a second entry or anything else
// (the player on foot, another car) do nothing.
class ReturnCarDestination : public platform::Behaviour {
  public:
    bool levelComplete = false;  // the delivery has been counted

    void OnTriggerEnter(platform::Collider& other) override;

    void Describe(platform::Fields& f) override;
};

}  // namespace game
