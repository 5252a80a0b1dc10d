#pragma once

#include "characters/civilian_states.h"
#include "core/state_machine.h"
#include "platform/math/types.h"
#include "platform/nav/nav_mesh_path.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Animator;
class NavMeshAgent;
}  // namespace platform

namespace game {

class AlertManager;
class HealthManager;

// A pedestrian: stands for idleTime, then wanders between random reachable points of the navigation mesh,
// flees through random points while its alert flag is up and calms down after alertTime. Sits on the
// character's root beside the health, ragdoll, alert and cash behaviours and a navigation agent. It is listed
// after RagdollManager, whose first frame turns the agent on: the idle state's first frame turns it off.
class CivilianStateManager : public platform::Behaviour {
  public:
    // Arrival at a walk or flight target: this close along the path, and the path no longer being planned.
    static constexpr float kArrivalDistance = 2;  // metres
    // A search draws at most this many random points in one frame, so an unlucky civilian (most of its
    // surroundings off the mesh or cut off) never stalls the frame. When every draw fails the agent keeps
    // its current destination and the search is made again on the next frame step.
    static constexpr int kMaxDrawsPerSearch = 30;

    // Tuning values are authored with the civilian template; a bare manager has none.
    float walkSpeed = 0;     // metres per second while walking
    float runSpeed = 0;      // metres per second while fleeing
    float idleTime = 0;      // seconds standing after creation
    float wanderRadius = 0;  // metres: walk targets, and the flight's targets after its first
    float fleeRadius = 0;    // metres: the flight's first target
    float alertTime = 0;     // seconds a flight lasts

    // Taken on the first frame. The animator is looked for on the object and then among its children (the
    // character template keeps it on its "Model" child).
    platform::Ref<platform::Animator> anim;
    platform::Ref<platform::NavMeshAgent> agent;
    platform::Ref<HealthManager> healthManager;
    platform::Ref<AlertManager> alertManager;

    // Made on the first frame, one each, living as long as the manager.
    std::unique_ptr<CivilianIdleState> Idle;
    std::unique_ptr<CivilianWalkState> Walk;
    std::unique_ptr<CivilianRunState> Run;
    std::unique_ptr<CivilianDeathState> Death;

    BaseState* currentState() const { return machine_.currentState(); }
    void SwitchState(BaseState& state) { machine_.SwitchState(state); }

    // Sends the agent to a random reachable point within `radius` metres and returns it: a point drawn
    // uniformly in the ball around the civilian, moved to the nearest mesh point within `radius`, kept only
    // when a complete path leads there. Without a running agent, or when every draw of this frame fails,
    // the destination is left as it was and returned (the civilian's own position when it has none).
    platform::Vector3 GetRandomLocation(float radius);
    // The agent has its path and is within kArrivalDistance of its end. A disabled agent (a dead civilian's)
    // never arrives, so nothing is searched for a body.
    bool HasArrived() const;

    // Helpers of the states; each does nothing when its collaborator is missing.
    void SetAnimBool(std::string_view parameter, bool value);
    void SetAgentEnabled(bool enabled);
    void SetAgentSpeed(float speed);
    float health() const;
    bool isAlert() const;
    void LowerAlert();

    // False when a collaborator was missing on the first frame: the civilian then does nothing.
    bool ready() const { return ready_; }

    void Describe(platform::Fields& f) override;
    // The parameters it sets must be in the controllers below it.
    void CheckSurroundings(std::vector<std::string>& errors) const override;

  protected:
    void Start() override;
    void Update() override;

  private:
    StateMachine machine_;
    // The radius of a search that found nothing yet; made again each frame step while walking or fleeing.
    std::optional<float> owedSearch_;
    // The test path of a search, kept so that its corners' storage is reused from search to search.
    static constexpr size_t kSearchPathCorners = 32;
    platform::NavMeshPath searchPath_;
    bool ready_ = false;
};

}  // namespace game
