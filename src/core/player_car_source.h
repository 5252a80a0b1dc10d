#pragma once

#include "core/instance_slot.h"
#include "platform/scene/behaviour.h"

namespace platform {
class GameObject;
}

namespace game {

// Whoever seats the player in cars (the controller switch) answers which car the player drives, so the
// characters that hunt the player aim at the car instead of the empty seat without depending on the
// vehicles folder. Subclasses call this Awake first: it takes the slot.
class PlayerCarSource : public platform::Behaviour {
  public:
    static inline InstanceSlot<PlayerCarSource> source{"PlayerCarSource"};

    // The car the player is driving now, or nullptr on foot.
    virtual platform::GameObject* PlayerCar() const = 0;

  protected:
    void Awake() override { source.Overwrite(this); }
};

}  // namespace game
