#include "platform/vehicle/ai_driver.h"

#include "platform/physics/box_collider.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/time/time_state.h"
#include "platform/vehicle/braking.h"
#include "platform/vehicle/obstacle_detector.h"
#include "platform/vehicle/pursuit_steering.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/waypoint_route.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {
namespace {

constexpr float kKmh = 3.6f;
constexpr float kCornerGrip = 3.5f;  // m/s² of sideways pull the driver allows itself in a turn
constexpr float kCornerSpan = 12;    // metres: the longest leg of a corner counted as part of its arc
constexpr float kStraightTurn = 10;  // degrees: gentler bends are taken at cruise speed
constexpr float kHoldSpeed = 0.5f;   // km/h: a target below this means stop and hold
constexpr float kPathLength = 30;    // metres of route ahead that what the detector sees is placed against
// Metres over which the corridor bends from the car's own line onto the route's.
constexpr float kOwnLineSpan = 10;

Vector3 Flat(const Vector3& v) {
    return {v.x, 0, v.z};
}

}  // namespace

void AIDriver::Describe(Fields& f) {
    Behaviour::Describe(f);
    f("route", route);
    f("startWaypoint", startWaypoint);
    f("cruiseSpeed", cruiseSpeed);
    f("cornerSpeed", cornerSpeed);
    f("lookAhead", lookAhead);
    f("lookAheadPerKmh", lookAheadPerKmh);
    f("reachRadius", reachRadius);
    f("deceleration", deceleration);
    f("stopGap", stopGap);
    f("clearance", clearance);
    f("foresight", foresight);
    f("patience", patience);
    f("creepSpeed", creepSpeed);
    f("currentWaypoint", currentWaypoint);
    f("targetSpeed", targetSpeed);
    f("waypointsPassed", waypointsPassed);
    f("waited", waited);
}

void AIDriver::SetRoute(WaypointRoute* newRoute, int start) {
    route = Ref<WaypointRoute>(newRoute);
    startWaypoint = start;
    currentWaypoint = newRoute ? static_cast<int>(newRoute->Wrap(start)) : 0;
}

void AIDriver::Start() {
    FindParts();
    if (WaypointRoute* r = route.get()) currentWaypoint = static_cast<int>(r->Wrap(startWaypoint));
    if (VehicleController* car = car_.get()) {
        car->controllable = true;
        car->externalController = true;
    }
}

void AIDriver::FindParts() {
    partsFound_ = true;
    car_ = Ref<VehicleController>(gameObject().GetComponent<VehicleController>());
    if (const auto* body = gameObject().GetComponent<BoxCollider>()) halfWidth_ = body->size().x * 0.5f;
    if (Transform* d = gameObject().transform().Find("Detector")) {
        detector_ = Ref<ObstacleDetector>(d->gameObject().GetComponent<ObstacleDetector>());
    }
    if (Transform* n = gameObject().transform().Find("Navigator"))
        navigator_ = Ref<GameObject>(&n->gameObject());
}

void AIDriver::OnDestroy() {
    // The car keeps no pedal pressed by a driver who is gone.
    if (VehicleController* car = car_.get()) car->SetInputs(0, 0, 0, false);
}

void AIDriver::FixedUpdate() {
    if (!partsFound_) FindParts();
    VehicleController* car = car_.get();
    // Without the flag the player has the car: the driver keeps its hands off.
    if (!car || !car->externalController) return;
    WaypointRoute* r = route.get();
    if (!r || r->count() < 2) {
        targetSpeed = 0;
        car->SetInputs(0, 1, 0, false);
        return;
    }
    const Vector3 at = Flat(transform().position());
    Advance(at);
    const float speed = car->speed();
    steeringPoint_ = PointAhead(at, lookAhead + lookAheadPerKmh * std::max(speed, 0.0f));
    if (GameObject* n = navigator_.get()) n->transform().SetPosition(steeringPoint_);

    const float roadLimit = std::min(cruiseSpeed, CornerLimit(at));
    const float obstacleLimit = ObstacleLimit(speed);
    targetSpeed = std::min(roadLimit, obstacleLimit);
    float throttle = 0, brake = 0;
    if (targetSpeed < kHoldSpeed) {
        brake = 1;
    } else if (speed < targetSpeed) {
        throttle = std::clamp((targetSpeed - speed) / 10, 0.15f, 1.0f);
    } else if (obstacleLimit < roadLimit) {
        // Something in the way: the car keeps to the slowing it planned, or it arrives too fast.
        brake = Braking::PedalFor(speed, targetSpeed);
    } else if (speed > targetSpeed + 4) {
        brake = std::clamp((speed - targetSpeed) / 20, 0.1f, 1.0f);
    }
    car->SetInputs(throttle, brake, PursuitSteering(*car, steeringPoint_), false);
}

// Passes every waypoint the car has reached or driven beyond (its projection past the end of the leg).
void AIDriver::Advance(const Vector3& at) {
    const WaypointRoute& r = *route;
    for (size_t guard = 0; guard < r.count(); ++guard) {
        const Vector3 a = Flat(r.Point(currentWaypoint - 1)), b = Flat(r.Point(currentWaypoint));
        const Vector3 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 1e-6f ? glm::dot(at - a, ab) / len2 : 1;
        if (t < 1 && glm::length(at - b) > reachRadius) break;
        currentWaypoint = static_cast<int>(r.Wrap(currentWaypoint + 1));
        ++waypointsPassed;
    }
}

// The point `distance` metres along the route from the car's place on the current leg.
Vector3 AIDriver::PointAhead(const Vector3& at, float distance) const {
    const WaypointRoute& r = *route;
    const Vector3 a = Flat(r.Point(currentWaypoint - 1)), b = Flat(r.Point(currentWaypoint));
    const Vector3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 1e-6f ? std::clamp(glm::dot(at - a, ab) / len2, 0.0f, 1.0f) : 1;
    Vector3 from = a + ab * t;
    long next = currentWaypoint;
    for (size_t guard = 0; guard <= r.count(); ++guard) {
        const Vector3 to = Flat(r.Point(next));
        const float len = glm::length(to - from);
        if (len >= distance && len > 1e-4f) return from + (to - from) * (distance / len);
        distance -= len;
        from = to;
        ++next;
    }
    return from;
}

// The fastest the car may go now and still slow to each of the next two corners' speeds in time.
float AIDriver::CornerLimit(const Vector3& at) const {
    const WaypointRoute& r = *route;
    float limit = cruiseSpeed;
    float distance = glm::length(Flat(r.Point(currentWaypoint)) - at);
    for (long k = currentWaypoint; k < currentWaypoint + 2; ++k) {
        const float turn = r.TurnAngle(k);
        if (turn > kStraightTurn) {
            const float span = std::min({r.SegmentLength(k - 1), r.SegmentLength(k), kCornerSpan});
            const float radius = span / (2 * std::tan(glm::radians(std::min(turn, 170.0f)) / 2));
            const float corner = std::clamp(std::sqrt(kCornerGrip * radius) * kKmh, cornerSpeed, cruiseSpeed);
            const float v = corner / kKmh;
            limit = std::min(limit, std::sqrt(v * v + 2 * deceleration * distance) * kKmh);
        }
        distance += r.SegmentLength(k);
    }
    return limit;
}

// The fastest the car may go and still stop `stopGap` short of the nearest thing in its way.
float AIDriver::ObstacleLimit(float speed) {
    ObstacleDetector* d = detector_.get();
    if (!d) return cruiseSpeed;
    d->Track(static_cast<float>(TimeState::kFixedStep));
    const ObstacleDetector::Seen* blocking = nullptr;
    float nearest = std::numeric_limits<float>::infinity();
    if (d->count() > 0) {
        const Vector3 front = Flat(d->transform().position());
        path_.Build(*route, currentWaypoint, front, kPathLength);
        // The car need not be on the route's line (it cuts a bend, it pulled out round somebody): near the
        // bumper the corridor follows the car, farther on the route.
        const float ownOffset = path_.Locate(front).lateral;
        const float metresPerSecond = std::max(speed, 0.0f) / kKmh;
        const float corridor = halfWidth_ + clearance;
        for (size_t i = 0; i < d->count(); ++i) {
            const ObstacleDetector::Seen& s = d->seen(i);
            const PathAhead::Place p = path_.Locate(s.centre);
            PathObstacle o;
            o.along = p.along;
            o.lateral = p.lateral - ownOffset * std::max(0.0f, 1 - p.along / kOwnLineSpan);
            o.lateralSpeed = glm::dot(s.velocity, p.right);
            o.alongHalf = std::abs(p.forward.x) * s.halfSize.x + std::abs(p.forward.z) * s.halfSize.z;
            o.lateralHalf = std::abs(p.right.x) * s.halfSize.x + std::abs(p.right.z) * s.halfSize.z;
            // Cars keep to their own lanes; only people on foot are foreseen stepping into this one.
            const float at =
                Braking::BlockingDistance(o, metresPerSecond, corridor, s.vehicle ? 0 : foresight);
            if (at < nearest) {
                nearest = at;
                blocking = &s;
            }
        }
    }
    if (!blocking) {
        waited = 0;
        return cruiseSpeed;
    }
    const float limit = Braking::SpeedToStopWithin(nearest - stopGap, deceleration);
    // A car ahead moves on by itself and the player is never pushed; a character standing in the road may
    // be waited for only so long.
    if (blocking->vehicle || blocking->mover || limit >= creepSpeed) {
        waited = 0;
        return limit;
    }
    waited += static_cast<float>(TimeState::kFixedStep);
    return waited >= patience ? creepSpeed : limit;
}

GRIDLOCK_REGISTER_COMPONENT(AIDriver)

}  // namespace platform
