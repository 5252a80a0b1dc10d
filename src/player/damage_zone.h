#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

namespace game {

class PlayerHealth;

// A hazard on a trigger volume: hurts the player by `damage` on entering and again every `interval` game
// seconds while any of the player's shapes stays inside (0: only on entering). The player's capsule and its
// trigger shape count as one body, so entering with both is one hit.
class DamageZone : public platform::Behaviour {
  public:
    float damage = 25;
    float interval = 0.5f;

    void Describe(platform::Fields& f) override;

  protected:
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    void OnDisable() override;

  private:
    platform::Ref<PlayerHealth> inside_;
    int shapesInside_ = 0;
    float sinceHit_ = 0;
};

}  // namespace game
