#pragma once

#include "platform/math/types.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

namespace platform {

class ObstacleDetector;
class VehicleController;
class WaypointRoute;

// Drives the VehicleController on its object round a WaypointRoute. It steers for a point a little way along
// the route ahead of the car (its child "Navigator" is put there, which shows where the car is heading),
// slows before sharp corners, and brakes for whatever its child "Detector" (an ObstacleDetector) sees ahead:
// another car, a character, the player. It stops short of what blocks it and drives on once the way is
// clear. A character who stays in the road (an officer at a post in the lane) is waited for `patience`
// seconds; then the car creeps on and its hit volume makes them step aside, so a lane is never blocked for
// good. Cars ahead and the player (a capsule mover) are waited for as long as they stay.
//
// While it drives, the car's external-controller flag is set so that the player's keys and touch controls
// leave it alone; taking the car away (clearing the flag or destroying the driver) leaves the car to the
// player. It works on physics steps, so slow motion slows its decisions with the car.
class AIDriver : public Behaviour {
  public:
    Ref<WaypointRoute> route;
    int startWaypoint = 0;         // the waypoint first driven to
    float cruiseSpeed = 40;        // km/h on the straight
    float cornerSpeed = 16;        // km/h through a right-angle turn
    float lookAhead = 5;           // metres along the route to the steering point, at a standstill
    float lookAheadPerKmh = 0.1f;  // metres added per km/h
    float reachRadius = 2.5f;      // metres: a waypoint this close counts as passed
    float deceleration = 4;        // m/s² the driver plans its slowing with
    float stopGap = 2.5f;          // metres kept in front of an obstacle, from the Detector's origin
    float patience = 5;            // seconds waited for a person in the road before creeping on
    float creepSpeed = 6;     // km/h crept at once out of patience (the car's hit volume moves people aside)
    int currentWaypoint = 0;  // the waypoint being driven to (run time)
    float targetSpeed = 0;    // km/h the driver wants this step (run time)
    int waypointsPassed = 0;  // since the start (run time): a car that stops counting is stuck
    float waited = 0;         // seconds held up by a person so far (run time)

    void Describe(Fields& f) override;

    // Gives the driver a route to follow from `start` (wrapped round the loop).
    void SetRoute(WaypointRoute* newRoute, int start);
    // The point steered for at the last step.
    const Vector3& steeringPoint() const { return steeringPoint_; }

    void FixedUpdate() override;

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void FindParts();
    void Advance(const Vector3& at);
    Vector3 PointAhead(const Vector3& at, float distance) const;
    float CornerLimit(const Vector3& at) const;
    float ObstacleLimit();

    Ref<VehicleController> car_;
    Ref<ObstacleDetector> detector_;
    Ref<GameObject> navigator_;
    Vector3 steeringPoint_{0};
    bool partsFound_ = false;
};

}  // namespace platform
