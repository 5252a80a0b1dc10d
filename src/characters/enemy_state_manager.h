#pragma once

#include "characters/enemy_states.h"
#include "core/state_machine.h"
#include "platform/scene/asset_ref.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"
#include "platform/sequence/sequence.h"

#include <memory>

namespace platform {
class Animator;
class AudioClip;
class AudioSource;
class GameObject;
class NavMeshAgent;
}  // namespace platform

namespace game {

class AlertManager;
class HealthManager;
class RagdollManager;

// A mission enemy: from its first frame it hunts the player (or the car the player drives), runs at it,
// stands and shoots when close enough (every shot hits) and runs again when the target gets away. Its death
// is reported on the bus as OnTargetDied, which the missions count.
//
// It must come after RagdollManager on its object, so the ragdoll's first-frame switch (which turns the
// agent on) runs before the shoot state could turn the agent off. The agent's speed is the template's.
class EnemyStateManager : public platform::Behaviour {
  public:
    // Authored with the enemy template; a fresh component has all of them at zero.
    float damage = 0;       // per shot
    float shootDelay = 0;   // seconds from the start of shooting to the first shot, and between shots
    float shootRadius = 0;  // metres, 3-D: a chase turns into shooting inside this
    float chaseRadius = 0;  // metres, horizontal: shooting turns into a chase beyond this
    platform::Ref<platform::GameObject> muzzleFlash;  // shown for kFlashSeconds per shot
    platform::AssetRef<platform::AudioClip> shootSound;
    // Chosen every frame step of chase and shoot: the player's car while driving, else the player.
    platform::Ref<platform::GameObject> target;

    // Made on the first frame, one each, living as long as the manager.
    std::unique_ptr<EnemyChaseState> Chase;
    std::unique_ptr<EnemyShootState> Shoot;
    std::unique_ptr<EnemyDeathState> Death;

    // Taken on the first frame.
    platform::Ref<platform::Animator> anim;
    platform::Ref<platform::NavMeshAgent> agent;
    platform::Ref<platform::AudioSource> audioSource;
    platform::Ref<RagdollManager> ragdoll;
    platform::Ref<HealthManager> health;
    platform::Ref<AlertManager> alertManager;

    static constexpr double kFlashSeconds = 0.1;  // scaled time

    BaseState* currentState() const { return machine_.currentState(); }
    void SwitchState(BaseState& state) { machine_.SwitchState(state); }

    void ShowMuzzleFlash();
    platform::Sequence FlashRoutine();

    // Refreshes `target` and returns it; null without a player in the scene.
    platform::GameObject* ChooseTarget();
    bool Dying() const;
    // Guarded helpers for the states: an enemy without an animator, agent or alert still runs its machine.
    void SetAnimBool(const char* name, bool value) const;
    void SetAgentEnabled(bool enabled) const;
    void LowerAlert() const;
    // False when the enemy cannot run at all (no HealthManager): it does nothing.
    bool ready() const { return ready_; }

    void Describe(platform::Fields& f) override;

  protected:
    void Start() override;
    void Update() override;

  private:
    StateMachine machine_;
    bool ready_ = false;
};

}  // namespace game
