#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

namespace game {

class MovementStateManager;

// Sits beside the character model's Animator and relays the clips' events to the player's machines on the
// parent objects. The jump clip's two events are relayed now; the weapon clips' events join them with the
// action machine and the loadout.
class AnimationEventManager : public platform::Behaviour {
  public:
    platform::Ref<MovementStateManager> movement;

    void Describe(platform::Fields& f) override;

    // Take-off: the jump speed is added to the vertical motion.
    void JumpForce();
    // The body is airborne; the next grounded frame ends the jump.
    void Jumped();

  protected:
    void Start() override;

  private:
    MovementStateManager* Movement();
};

}  // namespace game
