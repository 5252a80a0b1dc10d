#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

#include <vector>

namespace platform {
class Animator;
class NavMeshAgent;
class Rigidbody;
}  // namespace platform

namespace game {

// Switches a character's body between animated (every bone body kinematic, animator and agent on) and a
// physically simulated ragdoll, and clears the dead body away: 3 s as a ragdoll, 3 s frozen and sinking,
// removed 7 s after death.
class RagdollManager : public platform::Behaviour {
  public:
    static constexpr double kMoveDownDelay = 3;  // seconds of ragdoll before the body freezes and sinks
    static constexpr float kSinkHeight = -3;     // world height the body sinks to
    static constexpr float kSinkTime = 3;        // seconds
    static constexpr double kDestroyDelay = 4;   // seconds after the sinking starts

    std::vector<platform::Ref<platform::Rigidbody>> rbs;
    platform::Ref<platform::Animator> anim;
    platform::Ref<platform::NavMeshAgent> agent;

    // true: ragdoll (and the removal scheduled); false: animated.
    void SetRagdoll(bool status);
    // The removal step, run by name 3 s after SetRagdoll(true).
    void MoveDown();

    void Describe(platform::Fields& f) override;

  protected:
    void Start() override;
};

}  // namespace game
