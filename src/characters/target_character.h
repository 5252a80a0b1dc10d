#pragma once

#include "platform/scene/behaviour.h"

namespace game {

// Marks a character a mission counts: its death is reported on the bus.
class TargetCharacter : public platform::Behaviour {
  public:
    // Raises OnTargetDied.
    void Die();

    void Describe(platform::Fields& f) override;
};

}  // namespace game
