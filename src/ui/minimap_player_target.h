#pragma once

#include "platform/scene/behaviour.h"

namespace game {

// Points the mini-map on its object at the player when nothing else has (a scene without a car switch; where
// there is one, the switch moves the map between the player and the car).
class MinimapPlayerTarget : public platform::Behaviour {
  protected:
    void Start() override;
};

}  // namespace game
