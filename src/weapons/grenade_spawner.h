#pragma once

#include "platform/scene/asset_ref.h"
#include "platform/scene/ref.h"
#include "platform/scene/template.h"
#include "weapons/weapon_base_class.h"

namespace platform {
class Rigidbody;
}

namespace game {

class HolderActions;
class ProjectileThrow;
class TrajectoryPredictor;

// The grenade weapon. The press raises the aim animation (and shows the arc when the action machine is
// already attacking); the release raises the throw animation, whose clip event launches the grenade in hand.
// A new grenade is put in the hand a second after each release, unless the old one was never thrown.
class GrenadeSpawner : public WeaponBaseClass {
  public:
    platform::Ref<platform::GameObject> spawnPos;
    platform::AssetRef<platform::Template> grenadeTemplate;  // kinematic body carrying Grenade
    platform::Ref<platform::Rigidbody> currentGrenade;       // empty between a throw and the next spawn
    platform::Ref<ProjectileThrow> projectile;
    platform::Ref<TrajectoryPredictor> trajectory;
    platform::Ref<HolderActions> actions;
    bool lastThrowEnded = true;  // a press is ignored while a throw runs
    bool canThrow = false;       // the accepted press's release will throw

    static constexpr double kRespawnSeconds = 1;

    void OnAttackButtonDown() override;
    void OnAttackButtonUp() override;
    void SpawnGrenade();
    void ReleaseThrow() override;
    void ThrowEnded() override { lastThrowEnded = true; }

    void Describe(platform::Fields& f) override;

  protected:
    void OnEnable() override;
    void Start() override;

  private:
    void RaiseLayer2AndTrigger(const char* trigger);
};

}  // namespace game
