#pragma once

#include "platform/scene/behaviour.h"

namespace game {

// On the player's trigger shape: touching a "Destination" trigger reaches that destination, touching a
// "Cash" trigger picks the cash up. Looks neither at the player's health nor at anything else.
class PlayerCollision : public platform::Behaviour {
  public:
    static constexpr int kCashPerPickup = 10;

  protected:
    void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace game
