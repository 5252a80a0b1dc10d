#include "characters/civilian_state_manager.h"

#include "characters/alert_manager.h"
#include "characters/health_manager.h"
#include "core/anim_params.h"
#include "core/animator_checks.h"
#include "platform/anim/animator.h"
#include "platform/log/log.h"
#include "platform/math/random.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

#include <glm/geometric.hpp>

namespace game {

using platform::Vector3;

void CivilianStateManager::CheckSurroundings(std::vector<std::string>& errors) const {
    RequireAnimatorParameters(
        *this, {anim_params::kIdle, anim_params::kWalk, anim_params::kRun, anim_params::kSpeed}, errors);
}

void CivilianStateManager::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("walkSpeed", walkSpeed);
    f("runSpeed", runSpeed);
    f("idleTime", idleTime);
    f("wanderRadius", wanderRadius);
    f("fleeRadius", fleeRadius);
    f("alertTime", alertTime);
    f("anim", anim);
    f("agent", agent);
    f("healthManager", healthManager);
    f("alertManager", alertManager);
}

void CivilianStateManager::Start() {
    platform::Animator* own = gameObject().GetComponent<platform::Animator>();
    anim = own ? own : gameObject().GetComponentInChildren<platform::Animator>();
    agent = gameObject().GetComponent<platform::NavMeshAgent>();
    healthManager = gameObject().GetComponent<HealthManager>();
    alertManager = gameObject().GetComponent<AlertManager>();
    Idle = std::make_unique<CivilianIdleState>(*this);
    Walk = std::make_unique<CivilianWalkState>(*this);
    Run = std::make_unique<CivilianRunState>(*this);
    Death = std::make_unique<CivilianDeathState>(*this);
    // Room for the corners of the paths a walk across the city takes, made with the civilian rather than at
    // its first search.
    searchPath_.corners.reserve(kSearchPathCorners);

    // A civilian put together without these can neither move nor notice anything; say so once and stand.
    const char* missing = !agent           ? "a NavMeshAgent on the object"
                          : !healthManager ? "a HealthManager on the object"
                          : !alertManager  ? "an AlertManager on the object"
                                           : nullptr;
    if (missing) {
        platform::Log::Error("{}: CivilianStateManager needs {}; the civilian stands still",
                             gameObject().Path(), missing);
        return;
    }
    ready_ = true;
    SwitchState(*Idle);
}

void CivilianStateManager::Update() {
    if (!ready_) return;
    BaseState* state = currentState();
    if (owedSearch_ && (state == Walk.get() || state == Run.get())) GetRandomLocation(*owedSearch_);
    machine_.UpdateCurrent();
    // The body's walk and run cycles are paced by the ground speed.
    if (platform::Animator* a = anim.get(); a && a->HasParameter("Speed")) {
        platform::NavMeshAgent* ag = agent.get();
        a->SetFloat(anim_params::kSpeed, ag && ag->isActiveAndEnabled() ? glm::length(ag->velocity()) : 0.0f);
    }
}

Vector3 CivilianStateManager::GetRandomLocation(float radius) {
    platform::NavMeshAgent* ag = agent.get();
    if (!ag || !ag->isActiveAndEnabled()) return transform().position();
    const Vector3 origin = transform().position();
    platform::Random& random = engine().random();
    platform::NavMeshPath& path = searchPath_;
    for (int draw = 0; draw < kMaxDrawsPerSearch; ++draw) {
        const Vector3 wanted = origin + random.InsideUnitSphere() * radius;
        const std::optional<platform::NavMeshHit> hit = platform::NavMesh::SamplePosition(wanted, radius);
        if (!hit) continue;
        // A point on another island of the mesh (a roof, a closed courtyard) fails the path test below, but
        // only after a search through every polygon reachable from here: with a crowd alarmed at once that
        // was most of a frame.
        if (!ag->MightReach(hit->position)) continue;
        if (!ag->CalculatePath(hit->position, path) || path.status != platform::NavMeshPathStatus::Complete)
            continue;
        ag->SetDestination(hit->position);
        owedSearch_.reset();
        return hit->position;
    }
    owedSearch_ = radius;
    return ag->hasPath() ? ag->destination() : origin;
}

bool CivilianStateManager::HasArrived() const {
    const platform::NavMeshAgent* ag = agent.get();
    // The engine's agent already reports an endless remaining distance while disabled; the explicit test
    // keeps a dead civilian from searching whatever the agent answers.
    if (!ag || !ag->isActiveAndEnabled()) return false;
    return !ag->pathPending() && ag->remainingDistance() <= kArrivalDistance;
}

void CivilianStateManager::SetAnimBool(std::string_view parameter, bool value) {
    if (platform::Animator* a = anim.get()) a->SetBool(parameter, value);
}

void CivilianStateManager::SetAgentEnabled(bool enabled) {
    if (platform::NavMeshAgent* ag = agent.get()) ag->SetEnabled(enabled);
}

void CivilianStateManager::SetAgentSpeed(float speed) {
    if (platform::NavMeshAgent* ag = agent.get()) ag->speed = speed;
}

float CivilianStateManager::health() const {
    const HealthManager* h = healthManager.get();
    return h ? h->health : 0;
}

bool CivilianStateManager::isAlert() const {
    const AlertManager* a = alertManager.get();
    return a && a->isAlert;
}

void CivilianStateManager::LowerAlert() {
    if (AlertManager* a = alertManager.get()) a->isAlert = false;
}

GRIDLOCK_REGISTER_COMPONENT(CivilianStateManager);

}  // namespace game
