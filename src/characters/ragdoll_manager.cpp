/*
 * Switches a body between animation and physics by setting the kinematic flag of its rigidbodies
 * opposite to what the ragdoll state asks, and the animator and agent along with it. Start gathers
 * these parts and puts them in the animated state; SetRagdoll(true) later schedules MoveDown,
 * which freezes the body, sinks it and has the object destroyed.
 */
#include "characters/ragdoll_manager.h"

#include "platform/anim/animator.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween.h"

namespace game {

using platform::Rigidbody;

void RagdollManager::Start() {
    agent = gameObject().GetComponent<platform::NavMeshAgent>();
    anim = gameObject().GetComponentInChildren<platform::Animator>();
    std::vector<Rigidbody*> bodies;
    gameObject().GetComponentsInChildren(bodies);
    rbs.assign(bodies.begin(), bodies.end());
    // Must follow the lookups, because SetRagdoll reaches the parts only through the references
    // filled above.
    SetRagdoll(false);
}

void RagdollManager::SetRagdoll(bool status) {
    for (const auto& rb : rbs) {
        // A kinematic body ignores forces and follows its transform, so the animator can pose the
        // bones until this is cleared.
        if (Rigidbody* body = rb.get()) body->isKinematic = !status;
    }
    if (platform::Animator* a = anim.get()) a->SetEnabled(!status);
    if (platform::NavMeshAgent* a = agent.get()) a->SetEnabled(!status);
    if (status) Schedule("MoveDown", kMoveDownDelay);
}

void RagdollManager::MoveDown() {
    // Frozen in the fallen pose, the bones now ride down with the character's object.
    for (const auto& rb : rbs) {
        if (Rigidbody* body = rb.get()) body->isKinematic = true;
    }
    platform::Tween::MoveY(gameObject(), kSinkHeight, kSinkTime);
    // The 4 s delay outlasts the 3 s tween by one second, so the sinking ends before the object
    // goes.
    engine().Destroy(gameObject(), kDestroyDelay);
}

void RagdollManager::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("rbs", rbs);
    f("anim", anim);
    f("agent", agent);
    f.op("SetRagdoll", &RagdollManager::SetRagdoll);
    f.op("MoveDown", &RagdollManager::MoveDown);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::RagdollManager)
