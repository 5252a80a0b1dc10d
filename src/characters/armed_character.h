#pragma once

#include "core/state_machine.h"
#include "platform/math/types.h"
#include "platform/scene/asset_ref.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"
#include "platform/sequence/sequence.h"

namespace platform {
class Animator;
struct AudioClip;
class AudioSource;
class GameObject;
class NavMeshAgent;
}  // namespace platform

namespace game {

class AlertManager;
class HealthManager;
class PlayerHealth;
class RagdollManager;

// What a police officer and a mission enemy share: the authored shooting values, the collaborators taken on
// the first frame, the shot (its sound, the damage to the player, the muzzle flash), the shot timer, turning
// to face the target, and the running of their state machine. Their managers keep only their states.
class ArmedCharacter : public platform::Behaviour {
  public:
    // Authored with the character's template; a fresh component has all of them at zero.
    float damage = 0;       // per shot
    float shootDelay = 0;   // seconds from the start of shooting to the first shot, and between shots
    float shootRadius = 0;  // metres: a chase turns into shooting inside this
    float chaseRadius = 0;  // metres, horizontal: shooting turns into a chase beyond this
    platform::Ref<platform::GameObject> muzzleFlash;  // shown for kFlashSeconds per shot
    platform::AssetRef<platform::AudioClip> shootSound;

    // Taken on the first frame.
    platform::Ref<platform::Animator> anim;
    platform::Ref<platform::NavMeshAgent> agent;
    platform::Ref<platform::AudioSource> audioSource;
    platform::Ref<RagdollManager> ragdoll;
    platform::Ref<HealthManager> health;
    platform::Ref<AlertManager> alertManager;

    static constexpr double kFlashSeconds = 0.1;  // scaled time

    void ShowMuzzleFlash();
    platform::Sequence FlashRoutine();

    // A shooting state's timer: counts down by the frame's time and, once below 0, fires one shot at the
    // player (every shot hits) and starts again from shootDelay. Starting a state sets it to shootDelay.
    void CountDownToShot(float& timer, PlayerHealth& player);
    // Turns about the vertical axis to face `point` and returns the horizontal offset to it. Standing on
    // the spot there is no way to face: the heading is kept.
    platform::Vector3 FaceHorizontally(const platform::Vector3& point);

    // Health at or below 0: the machine goes to its death state.
    bool Dying() const;
    // Guarded helpers for the states: a character without an animator, agent or alert still runs its
    // machine.
    void SetAnimBool(const char* name, bool value) const;
    void SetAgentEnabled(bool enabled) const;
    void LowerAlert() const;

    BaseState* currentState() const { return machine_.currentState(); }
    void SwitchState(BaseState& state) { machine_.SwitchState(state); }
    // False until the first frame found what the character needs to run; until then it does nothing.
    bool ready() const { return ready_; }

    void Describe(platform::Fields& f) override;

  protected:
    // The first frame's lookups on the character's own object (the animator among its children).
    void TakeCollaborators();
    // The end of a first frame that found everything: from now on every frame step runs the machine.
    void StartMachine(BaseState& first);
    void Update() override;

  private:
    StateMachine machine_;
    bool ready_ = false;
};

}  // namespace game
