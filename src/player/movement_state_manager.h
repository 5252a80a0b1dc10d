#pragma once

#include "core/state_machine.h"
#include "platform/math/types.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/layer_mask.h"
#include "platform/scene/ref.h"
#include "player/movement_states.h"
#include "weapons/holder_movement.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class Animator;
class CharacterController;
class Input;
class Thumbstick;
}  // namespace platform

namespace game {

class AimStateManager;
class PlayerHealth;

// Walks, runs and jumps the on-foot player: reads the thumbstick, moves the capsule mover along the stick
// relative to the body's heading (the heading itself is turned by AimStateManager after the frame), applies
// gravity, feeds the animation controller and steps the idle/walk/run/jump machine.
class MovementStateManager : public platform::Behaviour, public HolderMovement {
  public:
    // Speed used by the next frame's displacement: the chosen speed times the stick's magnitude, so a speed
    // change takes effect one frame late (and the first frame moves nothing).
    float speed = 0;
    float currentMoveSpeed = 0;
    float moveSpeed = 4;
    float aimMoveSpeed = 0;  // authored with the player
    float moveBackSpeed = 2;
    platform::Vector3 dir{0, 0, 0};
    float hzInput = 0;
    float vInput = 0;
    float groundYOffset = 0;  // how far below the origin the ground probe sits
    platform::LayerMask groundMask{};
    platform::Vector3 spherePos{0, 0, 0};
    float gravity = -9.81f;
    float jumpForce = 10;
    bool jumped = false;
    platform::Vector3 velocity{0, 0, 0};  // only y is ever changed

    // Made on the first frame, one each, living as long as the manager.
    std::unique_ptr<IdleState> Idle;
    std::unique_ptr<WalkState> Walk;
    std::unique_ptr<RunState> Run;
    std::unique_ptr<JumpState> Jump;

    platform::Ref<platform::CharacterController> controller;
    platform::Ref<platform::Animator> anim;
    platform::Ref<AimStateManager> aim;
    platform::Ref<PlayerHealth> health;

    void Describe(platform::Fields& f) override;
    // The parameters it sets must be in the controllers below it.
    void CheckSurroundings(std::vector<std::string>& errors) const override;

    BaseState* currentState() const { return machine_.currentState(); }
    void SwitchState(BaseState& state) { machine_.SwitchState(state); }
    // A gun's spread widens whenever the machine is not idle (walking, running or in a jump).
    bool IsIdle() const override { return Idle && currentState() == Idle.get(); }
    // Ground probe; also writes spherePos.
    bool IsGrounded();
    void GetDirectionAndMove();
    void SetMoveSpeed();
    void Gravity();
    void Falling();

    // Clip events of the jump animation, relayed by AnimationEventManager.
    void JumpForce() { velocity.y += jumpForce; }
    void Jumped() { jumped = true; }

    // The space key was pressed this frame while the on-foot controls are on show.
    bool JumpKeyPressed() const;
    // The scene's thumbstick is there but hidden: neither the stick nor the keys move the player.
    bool ControlsHidden() const;
    platform::Animator* animator() const { return anim.get(); }
    // False when a collaborator was missing on the first frame: the manager does nothing.
    bool ready() const { return ready_; }

  protected:
    void Start() override;
    void Update() override;

  private:
    platform::Vector2 StickValue() const;

    StateMachine machine_;
    platform::Ref<platform::Thumbstick> thumbstick_;
    platform::Input* input_ = nullptr;
    bool ready_ = false;
};

}  // namespace game
