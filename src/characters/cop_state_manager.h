#pragma once

#include "characters/cop_states.h"
#include "core/state_machine.h"
#include "platform/math/types.h"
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
class PlayerHealth;
class RagdollManager;

// A police officer: stands at its post, walks between the two patrol points beside it, and once alarmed
// shoots the player (every shot hits), chases the player who gets away and gives up on one far enough.
//
// Layout it expects: the officer is a child of a post object whose children 1 and 2 are the patrol points
// (child 0 is usually the officer itself). An officer placed without that layout is reported once by name
// and never patrols; it still stands, shoots when alarmed and dies. It must come after RagdollManager on
// its object, so the ragdoll's first-frame switch (which turns the agent on) runs before idle turns the
// agent off.
class CopStateManager : public platform::Behaviour {
  public:
    // Authored with the officer template; a fresh component has all of them at zero.
    float walkSpeed = 0;         // metres per second while patrolling
    float runSpeed = 0;          // metres per second while chasing
    float damage = 0;            // per shot
    float shootDelay = 0;        // seconds from the start of shooting to the first shot, and between shots
    float shootRadius = 0;       // metres: a chase turns into shooting inside this
    float chaseRadius = 0;       // metres, horizontal: shooting turns into a chase beyond this
    float leaveAloneRadius = 0;  // metres: a chase is given up beyond this
    float idleTime = 0;          // seconds standing before a patrol
    platform::Ref<platform::GameObject> muzzleFlash;  // shown for kFlashSeconds per shot
    // Taken on the first frame from the parent's children 1 and 2 (authored values are overwritten).
    platform::Ref<platform::GameObject> patrolPoint1;
    platform::Ref<platform::GameObject> patrolPoint2;
    platform::AssetRef<platform::AudioClip> shootSound;

    // Made on the first frame, one each, living as long as the manager.
    std::unique_ptr<CopIdle> Idle;
    std::unique_ptr<CopPatrol> Patrol;
    std::unique_ptr<CopChase> Chase;
    std::unique_ptr<CopShoot> Shoot;
    std::unique_ptr<CopDeath> Death;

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

    // The player character's object (also while it is inactive, the player driving); null without a player.
    platform::GameObject* Player() const;
    bool hasPatrolPoints() const { return patrolPoint1 && patrolPoint2; }
    // Guarded helpers for the states: an officer without an animator or agent still runs its machine.
    void SetAnimBool(const char* name, bool value) const;
    void SetAgentEnabled(bool enabled) const;
    // False when the officer cannot run at all (no HealthManager or AlertManager): it does nothing.
    bool ready() const { return ready_; }

    void Describe(platform::Fields& f) override;

  protected:
    void Start() override;
    void Update() override;

  private:
    void TakePatrolPoints();

    StateMachine machine_;
    bool ready_ = false;
};

}  // namespace game
