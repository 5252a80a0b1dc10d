#pragma once

#include "platform/math/types.h"
#include "platform/scene/behaviour.h"

namespace game {

// Walks its object back and forth between two world points at a steady speed, turning to face the way it
// goes: the lab scenes' stand-in for a player, so what follows the player (the culling volume, a camera) can
// be watched at work. A speed of 0 leaves the object wherever it is put.
class ShuttleMover : public platform::Behaviour {
  public:
    platform::Vector3 from{0, 0, 0};
    platform::Vector3 to{0, 0, 0};
    float speed = 5;  // metres per second

    void Describe(platform::Fields& f) override;

  protected:
    void Update() override;

  private:
    bool towardsTo_ = true;
};

}  // namespace game
