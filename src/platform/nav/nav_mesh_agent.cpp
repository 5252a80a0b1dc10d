/*
 * Ties a scene object to one agent of a Detour crowd. BeforeStep takes over outside moves and
 * changed settings ahead of a crowd update; AfterStep copies the simulated position back to the
 * transform and decides on arrival, replanning or coasting. crowdIndex_ is the link to the crowd,
 * and -1 means not placed; Unplace leaves the destination and path flags alone, so Place can
 * resume the walk. lastWritten_ lets BeforeStep tell the agent's own writes to the transform from
 * moves made by other code.
 */
#include "platform/nav/nav_mesh_agent.h"

#include "platform/log/log.h"
#include "platform/nav/nav_mesh_world.h"
#include "platform/nav/nav_query.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// A transform that moved further than this since the agent wrote it was moved by someone else.
constexpr float kMovedTolerance = 1e-3f;
// Steps without moving while the crowd has the agent walking at speed before it is put down afresh.
constexpr int kStuckSteps = 3;
// How far sideways a stuck agent is put down again.
constexpr float kUnstickOffset = 0.02f;

Vector3 ToVector(const float* v) {
    return {v[0], v[1], v[2]};
}

}  // namespace

NavMeshAgent::~NavMeshAgent() {
    // OnDisable keeps world_, so an agent disabled earlier is removed a second time here;
    // RemoveAgent has to accept that. After Detach world_ is null and the call is skipped.
    if (world_) world_->RemoveAgent(*this);
}

void NavMeshAgent::Describe(Fields& f) {
    Component::Describe(f);
    f("speed", speed);
    f("acceleration", acceleration);
    f("angularSpeed", angularSpeed);
    f("stoppingDistance", stoppingDistance);
    f("radius", radius);
    f("height", height);
    f("autoBraking", autoBraking);
    f("updateRotation", updateRotation);
    f("isStopped", isStopped);
    f.op("ResetPath", &NavMeshAgent::ResetPath);
}

void NavMeshAgent::OnEnable() {
    world_ = &engine().Service<NavMeshWorld>();
    hasPath_ = arrived_ = coasting_ = false;
    // Clamped before joining, so the sizes are already in range if the world places the agent at
    // once.
    ClampSettings();
    world_->AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
    if (world_) world_->RemoveAgent(*this);
    hasPath_ = arrived_ = coasting_ = false;
}

// Null whenever the agent is not placed or there is no crowd; the other methods use it as their
// test for a running agent.
const dtCrowdAgent* NavMeshAgent::crowdAgent() const {
    if (crowdIndex_ < 0 || !world_ || !world_->crowd()) return nullptr;
    return world_->crowd()->getAgent(crowdIndex_);
}

void NavMeshAgent::ClampSettings() {
    auto clamp = [&](float& value, const char* field, float min) {
        // Phrased as the passing case so that NaN fails it too and becomes the minimum. The
        // corrected value is written back to the field, so a bad assignment is logged once and not
        // on every step.
        if (value >= min) return;
        Log::Error("NavMeshAgent on {}: {} {} is out of range; using {}", gameObject().Path(), field, value,
                   min);
        value = min;
    };
    clamp(speed, "speed", 0);
    clamp(acceleration, "acceleration", 0);
    clamp(angularSpeed, "angularSpeed", 0);
    clamp(stoppingDistance, "stoppingDistance", 0);
    clamp(radius, "radius", 0);
    clamp(height, "height", 0.01f);
    auto limit = [&](float& value, const char* field, float max) {
        if (value <= max) return;
        Log::Error("NavMeshAgent on {}: {} {} is out of range; using {}", gameObject().Path(), field, value,
                   max);
        value = max;
    };
    limit(radius, "radius", kMaxRadius);
    limit(height, "height", kMaxHeight);
}

void NavMeshAgent::PushParameters(bool force) {
    // A stopped agent gets a top speed of 0 and keeps its move target, so clearing isStopped lets
    // it walk on without replanning.
    const Pushed wanted{radius, height, isStopped ? 0.0f : speed, acceleration};
    if (!force && wanted == pushed_) return;
    dtCrowdAgentParams p{};
    p.radius = wanted.radius;
    p.height = wanted.height;
    p.maxSpeed = wanted.speed;
    p.maxAcceleration = wanted.acceleration;
    // Both ranges grow with the radius but have a floor: radius 0.4 gives 4.8 m and 12 m, radius 0
    // still gives 1.2 m and 3 m.
    p.collisionQueryRange = std::max(radius, 0.1f) * 12;
    p.pathOptimizationRange = std::max(radius * 30, 3.0f);
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.separationWeight = 2;
    world_->crowd()->updateAgentParameters(crowdIndex_, &p);
    pushed_ = wanted;
}

// Joins the crowd at the mesh point nearest the object, and does nothing if already placed. On
// failure crowdIndex_ stays -1.
void NavMeshAgent::Place() {
    if (!world_ || !world_->crowd() || crowdIndex_ >= 0) return;
    const Vector3 position = transform().position();
    // Recorded even if no mesh is found below, so BeforeStep does not repeat the search until the
    // object moves again.
    lastWritten_ = position;
    Vector3 onMesh;
    if (!world_->query()->FindNearest(position, NavQuery::kEndExtents, onMesh)) return;
    // Just enough to be added with; PushParameters fills in the full set right after.
    dtCrowdAgentParams p{};
    p.radius = radius;
    p.height = height;
    p.pathOptimizationRange = 1;
    const int index = world_->crowd()->addAgent(&onMesh.x, &p);
    if (index < 0) {
        Log::Error("NavMeshAgent on {}: more than {} agents; this one stays put", gameObject().Path(),
                   NavMeshWorld::kMaxAgents);
        return;
    }
    crowdIndex_ = index;
    // Forced, because pushed_ may still hold equal values from an earlier placement while the new
    // crowd slot has only the basic ones.
    PushParameters(true);
    transform().SetPosition(onMesh);
    // Read back instead of copied from onMesh, so a rounding difference in the transform is not
    // mistaken for an outside move.
    lastWritten_ = transform().position();
    remainingStep_ = std::numeric_limits<uint64_t>::max();
    // Resumes an unfinished walk after being placed again. If the target cannot be requested the
    // path is dropped, so hasPath does not report a walk that will not happen.
    if (hasPath_ && !arrived_ && !RequestTarget()) hasPath_ = false;
}

// Leaves hasPath_, arrived_ and destination_ untouched; callers that want the path forgotten clear
// the flags themselves.
void NavMeshAgent::Unplace() {
    if (crowdIndex_ >= 0 && world_ && world_->crowd()) world_->crowd()->removeAgent(crowdIndex_);
    crowdIndex_ = -1;
    coasting_ = false;
}

// Forgets the world without calling into it or its crowd. With world_ null, the destructor and
// OnDisable leave them alone too.
void NavMeshAgent::Detach() {
    crowdIndex_ = -1;
    world_ = nullptr;
}

// Asks the crowd to plan toward destination_, which the caller must have set, and needs a placed
// agent. On failure no member has changed.
bool NavMeshAgent::RequestTarget() {
    Vector3 onMesh;
    const dtPolyRef ref = world_->query()->FindNearest(destination_, NavQuery::kEndExtents, onMesh);
    if (!ref || !world_->crowd()->requestMoveTarget(crowdIndex_, ref, &onMesh.x)) return false;
    // pathEnd_ is provisional here; AfterStep replaces it with the real end of the corridor once
    // the path is valid.
    destination_ = pathEnd_ = onMesh;
    arrived_ = coasting_ = false;
    // Infinitely far from any position, so the first cut-off end of this path passes the 1 m test
    // in AfterStep.
    replannedFrom_ = Vector3(std::numeric_limits<float>::infinity());
    remainingStep_ = std::numeric_limits<uint64_t>::max();
    return true;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!isActiveAndEnabled() || crowdIndex_ < 0) return false;
    Vector3 onMesh;
    if (!world_->query()->FindNearest(target, NavQuery::kEndExtents, onMesh)) return false;
    // Chasers set the same target every frame; replanning it each time would only hold them back.
    if (hasPath_ && !arrived_ && glm::distance(onMesh, destination_) < 0.01f) return true;
    // RequestTarget reads destination_, so it is set first and put back on failure, which keeps
    // the current walk's target intact.
    const Vector3 previous = destination_;
    destination_ = onMesh;
    if (!RequestTarget()) {
        destination_ = previous;
        return false;
    }
    hasPath_ = true;
    return true;
}

void NavMeshAgent::ResetPath() {
    if (crowdAgent()) world_->crowd()->resetMoveTarget(crowdIndex_);
    hasPath_ = arrived_ = coasting_ = false;
}

bool NavMeshAgent::CalculatePath(const Vector3& target, NavMeshPath& path) const {
    // world_ is null before the first enable and after Detach; the engine's service answers then.
    NavMeshWorld& world = world_ ? *world_ : engine().Service<NavMeshWorld>();
    return world.CalculatePath(transform().position(), target, path);
}

bool NavMeshAgent::MightReach(const Vector3& target) const {
    NavMeshWorld& world = world_ ? *world_ : engine().Service<NavMeshWorld>();
    return world.MightReach(transform().position(), target);
}

bool NavMeshAgent::Warp(const Vector3& position) {
    NavMeshWorld& world = world_ ? *world_ : engine().Service<NavMeshWorld>();
    Vector3 onMesh;
    // Looked up before anything is changed, so a failed warp leaves the agent, its object and its
    // path as they were.
    if (!world.query() || !world.query()->FindNearest(position, NavQuery::kEndExtents, onMesh)) return false;
    Unplace();
    // Cleared before Place, which would otherwise request the old destination again.
    hasPath_ = arrived_ = false;
    transform().SetPosition(onMesh);
    lastWritten_ = transform().position();
    if (isActiveAndEnabled()) Place();
    return true;
}

bool NavMeshAgent::pathPending() const {
    const dtCrowdAgent* agent = crowdAgent();
    if (!hasPath_ || !agent || !isActiveAndEnabled()) return false;
    return agent->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           agent->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           agent->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavMeshAgent::hasPath() const {
    return hasPath_ && isActiveAndEnabled() && crowdAgent() != nullptr;
}

float NavMeshAgent::remainingDistance() const {
    const dtCrowdAgent* agent = crowdAgent();
    if (!hasPath() || !agent || pathPending()) return kInfinity;
    // The length is worked out at most once per world step; later calls in the same step return
    // the cached value.
    if (remainingStep_ == world_->stepCount()) return remaining_;
    const Vector3 position = ToVector(agent->npos);
    // In both states the crowd no longer follows the corridor (its target was reset or replaced by
    // a velocity), so the straight distance to the remembered end is used.
    if (arrived_ || coasting_) {
        remaining_ = glm::distance(position, pathEnd_);
    } else if (agent->targetState == DT_CROWDAGENT_TARGET_VALID) {
        remaining_ =
            world_->query()->CorridorLength(position, ToVector(agent->corridor.getTarget()),
                                            agent->corridor.getPath(), agent->corridor.getPathCount());
    } else {
        remaining_ = kInfinity;
    }
    remainingStep_ = world_->stepCount();
    return remaining_;
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    const dtCrowdAgent* agent = crowdAgent();
    if (!hasPath() || !agent || pathPending()) return NavMeshPathStatus::Invalid;
    // The crowd moves the end of a path that cannot reach its target to the nearest reachable point.
    return glm::distance(pathEnd_, destination_) > kArrivalTolerance ? NavMeshPathStatus::Partial
                                                                     : NavMeshPathStatus::Complete;
}

Vector3 NavMeshAgent::velocity() const {
    const dtCrowdAgent* agent = crowdAgent();
    return agent ? ToVector(agent->vel) : Vector3(0);
}

Vector3 NavMeshAgent::destination() const {
    return hasPath() ? destination_ : transform().position();
}

void NavMeshAgent::BeforeStep() {
    ClampSettings();
    const bool moved = glm::distance(transform().position(), lastWritten_) > kMovedTolerance;
    if (crowdIndex_ < 0) {
        // An agent that found no mesh, or no room in the crowd, tries again only after its object
        // has moved.
        if (moved) Place();
        return;
    }
    if (moved) {
        // Moved from code (spawned, teleported): join the crowd again there, keeping the destination.
        Unplace();
        Place();
        // Placing can fail at the new spot, and PushParameters needs a valid index. hasPath_
        // survives, so a later successful Place takes up the destination again.
        if (crowdIndex_ < 0) return;
    }
    PushParameters(false);
}

void NavMeshAgent::AfterStep(float dt) {
    const dtCrowdAgent* agent = crowdAgent();
    if (!agent) return;
    Vector3 position = ToVector(agent->npos);
    if (Stuck(position, dt)) {
        // The crowd's move along the mesh can stop for good where a straight walk runs exactly through a
        // corner shared by mesh tiles (a patrol along a grid line): the agent keeps its speed and goes
        // nowhere. Putting it down again a little to one side, with its destination, walks it on.
        const Vector3 v = ToVector(agent->vel);
        // Horizontal and at right angles to the motion. Nearly vertical or zero velocity cannot be
        // normalised, so the X axis stands in.
        const Vector3 side = glm::length(Vector3(v.x, 0, v.z)) > 1e-4f
                                 ? glm::normalize(glm::cross(Vector3(v.x, 0, v.z), kUp))
                                 : Vector3(1, 0, 0);
        // The order matters: Place returns at once while the index is set, and it reads its
        // starting point from the transform.
        Unplace();
        transform().SetPosition(position + side * kUnstickOffset);
        Place();
        // Fetched again because the old pointer refers to the slot that was just given up.
        agent = crowdAgent();
        if (!agent) return;
        position = ToVector(agent->npos);
    }
    transform().SetPosition(position);
    lastWritten_ = transform().position();
    if (updateRotation) TurnToward(ToVector(agent->vel), dt);
    if (!hasPath_ || arrived_) return;
    if (agent->targetState == DT_CROWDAGENT_TARGET_FAILED) {
        hasPath_ = false;
        return;
    }
    // While a path is being planned its end is unknown, so arrival is not tested. When coasting
    // the target state is no longer VALID, and pathEnd_ keeps the last corridor end.
    if (agent->targetState == DT_CROWDAGENT_TARGET_VALID)
        pathEnd_ = ToVector(agent->corridor.getTarget());
    else if (!coasting_)
        return;
    const float remaining = remainingDistance();
    // Avoidance keeps agents a radius off the mesh's edges, so an end on an edge (a partial path, a
    // destination against a wall) is reached when the agent comes to a halt that close to it.
    const bool halted = !isStopped && remaining <= radius + kArrivalTolerance &&
                        glm::length(ToVector(agent->vel)) < 0.1f * std::max(speed, 0.1f);
    if (remaining <= std::max(stoppingDistance, kArrivalTolerance) || halted) {
        // The crowd keeps a bounded corridor, so a long path can end short of a reachable target; walking on
        // from here tells a cut-off path from an unreachable target (the next one ends where the agent is).
        if (glm::distance(pathEnd_, destination_) > kArrivalTolerance &&
            glm::distance(position, replannedFrom_) > 1.0f) {
            if (RequestTarget()) {
                // Set after RequestTarget, which resets it to infinity. For an unreachable target
                // the next path ends about here, fails the 1 m test and counts as arrived; without
                // this the agent would replan forever.
                replannedFrom_ = position;
                return;
            }
        }
        arrived_ = true;
        coasting_ = false;
        // Ends the crowd's steering only; hasPath_ and pathEnd_ stay, so remainingDistance goes on
        // measuring to the end.
        world_->crowd()->resetMoveTarget(crowdIndex_);
        return;
    }
    // The crowd brakes over the last two radii; without braking the agent walks that stretch straight.
    if (!autoBraking && !coasting_ && remaining < radius * 2 + 0.25f) coasting_ = true;
    // With radius 0.4 coasting begins 1.05 m from the end. The velocity is requested anew each
    // step, so the agent keeps aiming at the end if it is pushed aside.
    if (coasting_) {
        Vector3 direction = pathEnd_ - position;
        direction.y = 0;
        const float length = glm::length(direction);
        const Vector3 v = length > 1e-4f ? direction / length * (isStopped ? 0.0f : speed) : Vector3(0);
        world_->crowd()->requestMoveVelocity(crowdIndex_, &v.x);
    }
}

// Must run once per step, as it compares with the position stored by the previous call. The caller
// has already checked that the agent is placed.
bool NavMeshAgent::Stuck(const Vector3& position, float dt) {
    const dtCrowdAgent* agent = crowdAgent();
    const float expected = glm::length(ToVector(agent->vel)) * dt;
    const bool walking = hasPath_ && !arrived_ && !isStopped &&
                         agent->targetState == DT_CROWDAGENT_TARGET_VALID && expected > 0.01f &&
                         glm::length(ToVector(agent->vel)) > 0.5f * speed;
    // At 3.5 m/s and a 0.02 s step 0.07 m is expected, so moving less than 0.0035 m counts as
    // still.
    const bool still = glm::distance(position, previousPosition_) < 0.05f * expected;
    previousPosition_ = position;
    // A single step of real movement, or one not walking at speed, starts the count over; the
    // third still step in a row reports stuck.
    stuckSteps_ = walking && still ? stuckSteps_ + 1 : 0;
    if (stuckSteps_ < kStuckSteps) return false;
    stuckSteps_ = 0;
    return true;
}

void NavMeshAgent::TurnToward(const Vector3& velocity, float dt) {
    const Vector3 flat(velocity.x, 0, velocity.z);
    // Slow motion has no dependable direction, so the heading is kept and a nearly halted agent
    // does not jitter.
    if (glm::length(flat) < 0.1f) return;
    const Quaternion current = transform().rotation();
    Vector3 forward = current * kForward;
    forward.y = 0;
    if (glm::length(forward) < 1e-4f) return;
    const float currentYaw = glm::degrees(std::atan2(forward.x, forward.z));
    const float targetYaw = glm::degrees(std::atan2(flat.x, flat.z));
    const float limit = angularSpeed * dt;
    // The wrap picks the shorter way round: from 170 to -170 degrees the difference of -340
    // becomes 20, and at 120 degrees per second over 0.05 s the turn is 6. ClampSettings keeps
    // angularSpeed from being negative, which would invert the clamp's bounds.
    const float step = std::clamp(WrapDegrees180(targetYaw - currentYaw), -limit, limit);
    // Applied on the left, so the turn is about the world's up axis and any tilt of the object is
    // preserved.
    transform().SetRotation(glm::angleAxis(glm::radians(step), kUp) * current);
}

// Gathers every problem instead of stopping at the first, and judges only errors added here, not
// those already in the list.
bool NavMeshAgent::Validate(std::vector<std::string>& errors) const {
    const size_t before = errors.size();
    auto check = [&](const char* field, float value) {
        // The negated test also catches NaN. A height of 0 passes here and is raised to 0.01 by
        // ClampSettings.
        if (!(value >= 0))
            errors.push_back(std::string(field) + " must not be negative (is " + std::to_string(value) + ")");
    };
    check("speed", speed);
    check("acceleration", acceleration);
    check("angularSpeed", angularSpeed);
    check("stoppingDistance", stoppingDistance);
    check("radius", radius);
    check("height", height);
    auto bound = [&](const char* field, float value, float max) {
        if (value > max)
            errors.push_back(std::string(field) + " " + std::to_string(value) + " is past the limit of " +
                             std::to_string(max));
    };
    bound("radius", radius, kMaxRadius);
    bound("height", height, kMaxHeight);
    return errors.size() == before;
}

}  // namespace platform

GRIDLOCK_REGISTER_COMPONENT(platform::NavMeshAgent);
