#pragma once

#include "platform/math/types.h"
#include "platform/nav/nav_mesh_path.h"
#include "platform/scene/component.h"

#include <cstdint>
#include <limits>

struct dtCrowdAgent;

namespace platform {

class NavMeshWorld;

// Walks its object over the navigation mesh: follows the path to its destination, keeps clear of other
// agents, and writes the object's position (on the mesh surface) and, with updateRotation, its heading.
// Moves in FramePhase::AfterUpdate, after every Update, by the frame's game time.
//
// A disabled agent (or one on an inactive object) leaves the crowd and forgets its path; enabled again it
// joins where its object stands. Moving the object's transform from code while the agent runs puts the
// agent there (its destination is kept).
class NavMeshAgent : public Component {
  public:
    float speed = 3.5f;          // metres per second, top speed along the path
    float acceleration = 8;      // metres per second squared
    float angularSpeed = 120;    // degrees per second the object turns toward its motion
    float stoppingDistance = 0;  // metres: arrival this far from the end of the path
    float radius = 0.4f;         // metres: how far other agents keep away
    float height = 1.8f;         // metres
    bool autoBraking = true;     // slow down before the end of the path (off: full speed up to arrival)
    bool updateRotation = true;  // turn the object toward its motion
    bool isStopped = false;      // hold still (braking) but keep the path

    // Arrival is declared within stoppingDistance, or within this of the end when stoppingDistance is
    // smaller, or when the agent halts within its radius (plus this) of an end on the mesh's edge. After
    // arrival the path is kept: hasPath stays true and remainingDistance is the straight distance to the end.
    static constexpr float kArrivalTolerance = 0.1f;
    // Largest agent sizes: the crowd's neighbour search grows with the square of the radius, so a mistyped
    // radius (35,000) would stall every frame. Content past these is refused; values set at run time are
    // held.
    static constexpr float kMaxRadius = 5;   // metres
    static constexpr float kMaxHeight = 20;  // metres

    ~NavMeshAgent() override;
    void Describe(Fields& fields) override;
    // Impossible settings in content (negative sizes or speeds) are load errors.
    bool Validate(std::vector<std::string>& errors) const override;

    // Plans a path to the point of the mesh nearest `target`. False when the agent is not running on the
    // mesh or there is no mesh near the target; the current path is then kept.
    bool SetDestination(const Vector3& target);
    void ResetPath();
    // A path from where the agent stands, without following it.
    bool CalculatePath(const Vector3& target, NavMeshPath& path) const;
    // False when a path from where the agent stands certainly cannot reach `target` (no mesh near either
    // end, or no link joins their parts of the mesh); answered without a search. True: ask CalculatePath.
    bool MightReach(const Vector3& target) const;
    // Puts the agent (and its object) on the mesh point nearest `position` and forgets its path. False, and
    // nothing moves, when there is no mesh near `position`.
    bool Warp(const Vector3& position);

    // True from SetDestination until the path has been planned (at the latest in the next agent step).
    bool pathPending() const;
    bool hasPath() const;
    // Metres along the path to its end; +infinity while disabled, without a path, or while the path is
    // pending.
    float remainingDistance() const;
    NavMeshPathStatus pathStatus() const;
    Vector3 velocity() const;
    // The mesh point the agent is heading for; its own position when it has no path.
    Vector3 destination() const;
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class NavMeshWorld;
    struct Pushed {
        float radius = -1, height = -1, speed = -1, acceleration = -1;
        bool operator==(const Pushed&) const = default;
    };

    void Place();
    void Unplace();
    void Detach();
    void BeforeStep();
    void AfterStep(float dt);
    void ClampSettings();
    void PushParameters(bool force);
    bool RequestTarget();
    // True when the crowd has the agent walking at speed but it has not moved for a few steps.
    bool Stuck(const Vector3& position, float dt);
    void TurnToward(const Vector3& velocity, float dt);
    const dtCrowdAgent* crowdAgent() const;

    NavMeshWorld* world_ = nullptr;
    int crowdIndex_ = -1;
    bool hasPath_ = false;
    bool arrived_ = false;
    bool coasting_ = false;  // autoBraking off: the last stretch is walked at full speed, straight
    Vector3 destination_{0, 0, 0};
    Vector3 pathEnd_{0, 0, 0};
    Vector3 lastWritten_{0, 0, 0};
    Vector3 replannedFrom_{0, 0, 0};  // where a cut-off path was last planned on from
    Pushed pushed_;
    mutable uint64_t remainingStep_ = std::numeric_limits<uint64_t>::max();
    mutable float remaining_ = 0;
    Vector3 previousPosition_{0, 0, 0};
    int stuckSteps_ = 0;
};

}  // namespace platform
