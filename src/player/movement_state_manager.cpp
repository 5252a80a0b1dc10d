/*
 * Moves the on-foot player each frame and keeps the animator in step with it. Start collects the
 * collaborators and enters idle; without them Update does nothing. Update then works in a fixed
 * order: a horizontal move from the stick, the choice of speed, gravity as a second move, the
 * animator's values and last the state machine's step. The states read the stick values and dir
 * stored here, so those must be written before that step.
 */
#include "player/movement_state_manager.h"

#include "core/anim_params.h"
#include "core/animator_checks.h"
#include "platform/anim/animator.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/time/time.h"
#include "platform/ui/thumbstick.h"
#include "player/aim_state_manager.h"
#include "player/player_health.h"

#include <glm/geometric.hpp>

namespace game {

using platform::Vector3;

void MovementStateManager::CheckSurroundings(std::vector<std::string>& errors) const {
    RequireAnimatorParameters(*this,
                              {anim_params::kHzInput, anim_params::kVInput, anim_params::kSpeed,
                               anim_params::kFalling, anim_params::kMoving, anim_params::kJump},
                              errors);
}

void MovementStateManager::Describe(platform::Fields& f) {
    f("speed", speed);
    f("currentMoveSpeed", currentMoveSpeed);
    f("moveSpeed", moveSpeed);
    f("aimMoveSpeed", aimMoveSpeed);
    f("moveBackSpeed", moveBackSpeed);
    f("dir", dir);
    f(anim_params::kHzInput, hzInput);
    f(anim_params::kVInput, vInput);
    f("groundYOffset", groundYOffset);
    f("groundMask", groundMask);
    f("spherePos", spherePos);
    f("gravity", gravity);
    f("jumpForce", jumpForce);
    f("jumped", jumped);
    f("velocity", velocity);
}

void MovementStateManager::Start() {
    Idle = std::make_unique<IdleState>(*this);
    Walk = std::make_unique<WalkState>(*this);
    Run = std::make_unique<RunState>(*this);
    Jump = std::make_unique<JumpState>(*this);
    anim = platform::Ref<platform::Animator>(gameObject().GetComponentInChildren<platform::Animator>());
    aim = platform::Ref<AimStateManager>(gameObject().GetComponent<AimStateManager>());
    controller = platform::Ref<platform::CharacterController>(
        gameObject().GetComponent<platform::CharacterController>());
    health = platform::Ref<PlayerHealth>(gameObject().GetComponent<PlayerHealth>());
    // Optional, unlike the four collaborators checked below: without a thumbstick, input is read
    // directly from the input service.
    thumbstick_ = platform::Ref<platform::Thumbstick>(engine().FindObjectOfType<platform::Thumbstick>());
    input_ = &engine().Service<platform::Input>();

    // A player put together without one of these cannot move; say so once and stay still.
    const char* missing = !controller ? "a CharacterController (capsule mover) on the object"
                          : !anim     ? "an Animator (animation controller) among its children"
                          : !aim      ? "an AimStateManager on the object"
                          : !health   ? "a PlayerHealth on the object"
                                      : nullptr;
    if (missing) {
        platform::Log::Error("{}: MovementStateManager needs {}; the player stays still", gameObject().Path(),
                             missing);
        return;
    }
    // Reached only with all four collaborators found, which is why Update may use them without
    // null checks once it has tested this flag.
    ready_ = true;
    SwitchState(*Idle);
}

void MovementStateManager::Update() {
    // A player whose look cannot work (reported by AimStateManager) does not walk either.
    if (!ready_ || !aim->ready() || health->isDead) return;
    GetDirectionAndMove();
    SetMoveSpeed();
    Gravity();
    Falling();
    const float magnitude = glm::length(dir);
    anim->SetFloat(anim_params::kHzInput, 2 * hzInput);
    anim->SetFloat(anim_params::kVInput, 2 * vInput);
    anim->SetFloat(anim_params::kSpeed, magnitude);
    // Takes effect in the next frame's move, since this frame's has already been made. With
    // moveSpeed 4 and the stick pushed halfway, dir has length 0.5 and speed becomes 2.
    speed = currentMoveSpeed * magnitude;
    machine_.UpdateCurrent();
}

platform::Vector2 MovementStateManager::StickValue() const {
    // The play screen's thumbstick (it takes the keys itself while no finger holds it); without one, the
    // keys and the script's stick directly.
    if (const platform::Thumbstick* stick = thumbstick_.get()) {
        // A hidden thumbstick gives zero rather than falling through to the input service, which
        // would let the keys move the player.
        return stick->isActiveAndEnabled() ? stick->value() : platform::Vector2(0, 0);
    }
    return input_ ? input_->stick() : platform::Vector2(0, 0);
}

bool MovementStateManager::ControlsHidden() const {
    // A scene with a play screen hides its on-foot controls when the player must not act (a mission's
    // cut-away): the desktop keys, which stand in for those controls, move nobody then either.
    const platform::Thumbstick* stick = thumbstick_.get();
    return stick && !stick->isActiveAndEnabled();
}

void MovementStateManager::GetDirectionAndMove() {
    const platform::Vector2 stick = StickValue();
    hzInput = stick.x;
    vInput = stick.y;
    const platform::Transform& t = transform();
    dir = t.forward() * vInput + t.right() * hzInput;
    const float length = glm::length(dir);
    // Reduced to unit length because speed already contains the stick's magnitude; using dir
    // itself would count a half push twice. The threshold avoids dividing by zero when the stick
    // is at rest.
    const Vector3 direction = length > 1e-5f ? dir / length : Vector3(0, 0, 0);
    controller->Move(direction * speed * platform::Time::deltaTime());
}

void MovementStateManager::SetMoveSpeed() {
    // Tested before aiming, so backing away uses moveBackSpeed even with the weapon raised.
    // Sideways movement alone has vInput 0 and does not count as backwards.
    if (vInput < 0) {
        currentMoveSpeed = moveBackSpeed;
    } else if (aim->isAiming) {
        currentMoveSpeed = aimMoveSpeed;
    } else {
        currentMoveSpeed = moveSpeed;
    }
}

bool MovementStateManager::IsGrounded() {
    const Vector3 p = transform().position();
    spherePos = Vector3(p.x, p.y - groundYOffset, p.z);
    // Slightly narrower than the capsule, so a wall touching the capsule's side stays out of the
    // probe's reach. A capsule radius of 0.5 gives 0.45, the same as the fallback.
    const float radius = controller ? controller->radius() - 0.05f : 0.45f;
    return platform::Physics::CheckSphere(spherePos, radius, groundMask);
}

void MovementStateManager::Gravity() {
    const bool grounded = IsGrounded();
    if (!grounded) {
        // Delta time is applied here to turn acceleration into speed, and again in the Move below
        // to turn speed into distance.
        velocity.y += gravity * platform::Time::deltaTime();
    } else if (velocity.y < 0) {
        // A small steady downward speed keeps the capsule pressed to the ground instead of letting
        // fall speed build up. Upward speed is left alone, or a jump would be cancelled while the
        // probe still touches the floor. Since JumpForce adds to this value, a jump from rest with
        // jumpForce 10 starts at 8.
        velocity.y = -2;
    }
    controller->Move(velocity * platform::Time::deltaTime());
}

void MovementStateManager::Falling() {
    // Probes again because Gravity has moved the capsule since its own test; the animator gets the
    // result for the new position.
    anim->SetBool(anim_params::kFalling, !IsGrounded());
}

bool MovementStateManager::JumpKeyPressed() const {
    return input_ && !ControlsHidden() && input_->GetKeyDown(platform::Key::Space);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::MovementStateManager)
