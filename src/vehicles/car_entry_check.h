#pragma once

#include "platform/scene/behaviour.h"

namespace game {

// On a drivable car's entry volume ("EntryCheckCollider"): offers the enter button while the player on foot
// stands in it, and names the car as the one to get into.
class CarEntryCheck : public platform::Behaviour {
  public:
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
};

}  // namespace game
