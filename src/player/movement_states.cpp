/*
 * Chooses the movement animation and decides when a jump may begin or end. Each frame step reads
 * the input the manager stored earlier in the same frame and asks it to switch. Idle, walk and run
 * subscribe to the jump event on entry and unsubscribe on exit, so a state answers it only while
 * current.
 */
#include "player/movement_states.h"

#include "core/anim_params.h"
#include "core/event_manager.h"
#include "platform/anim/animator.h"
#include "player/movement_state_manager.h"

#include <glm/geometric.hpp>

namespace game {

namespace {
EventManager* Bus() {
    return EventManager::instance.Get();
}
// Walk and run both use this flag. Going from run to walk clears it on exit and sets it on entry,
// so it ends up true provided the exit runs first.
void SetMoving(MovementStateManager& m, bool moving) {
    if (platform::Animator* anim = m.animator()) anim->SetBool(anim_params::kMoving, moving);
}
void JumpIfKeyPressed(MovementStateManager& m) {
    if (m.JumpKeyPressed()) m.SwitchState(*m.Jump);
}
}  // namespace

void IdleState::EnterState() {
    if (EventManager* bus = Bus()) bus->OnJump.Add(this, &IdleState::OnJump);
}
void IdleState::UpdateState() {
    // Signed values: a stick pushed only left or back moves the body but keeps the idle animation.
    if (movement.hzInput > 0.1f || movement.vInput > 0.1f) {
        // A forward push of 0.2 starts a walk, 0.4 a run.
        if (movement.hzInput > 0.3f || movement.vInput > 0.3f) {
            movement.SwitchState(*movement.Run);
        } else {
            movement.SwitchState(*movement.Walk);
        }
    }
    // After the change, so a jump in the same frame still goes through.
    JumpIfKeyPressed(movement);
}
void IdleState::ExitState() {
    if (EventManager* bus = Bus()) bus->OnJump.Remove(this, &IdleState::OnJump);
}
void IdleState::OnJump() {
    movement.SwitchState(*movement.Jump);
}

void WalkState::EnterState() {
    SetMoving(movement, true);
    if (EventManager* bus = Bus()) bus->OnJump.Add(this, &WalkState::OnJump);
}
void WalkState::UpdateState() {
    // Walk's step leads only to idle or a jump; run is entered from idle.
    if (glm::length(movement.dir) < 0.1f) movement.SwitchState(*movement.Idle);
    JumpIfKeyPressed(movement);
}
void WalkState::ExitState() {
    SetMoving(movement, false);
    if (EventManager* bus = Bus()) bus->OnJump.Remove(this, &WalkState::OnJump);
}
void WalkState::OnJump() {
    movement.SwitchState(*movement.Jump);
}

void RunState::EnterState() {
    SetMoving(movement, true);
    if (EventManager* bus = Bus()) bus->OnJump.Add(this, &RunState::OnJump);
}
void RunState::UpdateState() {
    // Uses the length of dir, so direction does not matter here: a backward push of 0.8 keeps the
    // run going.
    const float m = glm::length(movement.dir);
    if (m < 0.1f) {
        movement.SwitchState(*movement.Idle);
    } else if (m <= 0.5f) {
        movement.SwitchState(*movement.Walk);
    }
    JumpIfKeyPressed(movement);
}
void RunState::ExitState() {
    SetMoving(movement, false);
    if (EventManager* bus = Bus()) bus->OnJump.Remove(this, &RunState::OnJump);
}
void RunState::OnJump() {
    movement.SwitchState(*movement.Jump);
}

void JumpState::EnterState() {
    if (platform::Animator* anim = movement.animator()) anim->SetTrigger(anim_params::kJump);
}
void JumpState::UpdateState() {
    // The grounded test alone would end the jump at once, as the body is still on the floor when
    // the state is entered. The clip's Jumped event must come first.
    if (movement.jumped && movement.IsGrounded()) {
        // Cleared so that the next jump waits for its own event.
        movement.jumped = false;
        // Any non-zero input picks walk. A push of 0.05 does too, and walk's next step then falls
        // back to idle because it is under 0.1.
        if (movement.hzInput != 0 || movement.vInput != 0) {
            movement.SwitchState(*movement.Walk);
        } else {
            movement.SwitchState(*movement.Idle);
        }
    }
}

}  // namespace game
