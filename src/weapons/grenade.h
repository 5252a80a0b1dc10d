#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/layer_mask.h"

namespace game {

// A thrown grenade: explodeDelay seconds after the throw it plays "Explosion", shows the pooled
// "Explosion" effect, kills every character with a shape inside the blast, throws every loose body there
// outwards and is destroyed.
class Grenade : public platform::Behaviour {
  public:
    float explosionRadius = 5;  // metres
    float explosionForce = 700;
    float upwardModifier = 1;  // metres the push centre is lowered, so bodies are also lifted
    float explodeDelay = 3;    // seconds from the throw
    platform::LayerMask damagables = platform::LayerMask::Everything();

    // Starts the fuse; a grenade whose fuse burns already ignores it.
    void Explode();
    bool fuseLit() const { return fuseLit_; }

    void Describe(platform::Fields& f) override;

  private:
    platform::Sequence ExplodeRoutine();
    // The blast itself, at the grenade's present position.
    void Blast();

    bool fuseLit_ = false;
};

}  // namespace game
