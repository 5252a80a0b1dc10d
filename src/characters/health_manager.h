#pragma once

#include "core/damageable.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

namespace game {

class AlertManager;
class DropItem;
class RagdollManager;

// Hit points of a non-player character and the order of things when it dies. Bullets, the bat, grenades and
// cars call TakeDamage; the behaviour machines read `health` (at or below 0 they go to their death state).
class HealthManager : public platform::Behaviour, public Damageable {
  public:
    float health = 100;
    platform::Ref<RagdollManager> ragdoll;
    platform::Ref<DropItem> cashSpawner;
    platform::Ref<AlertManager> alertManager;
    bool dead = false;

    // Every hit alarms the victim. Only a hit that takes health below 0 kills: a character brought to
    // exactly 0 is still alive here.
    void TakeDamage(float damage) override;
    float RemainingHealth() const override { return health; }

    void Describe(platform::Fields& f) override;

  protected:
    void Start() override;

  private:
    void Die();
};

}  // namespace game
