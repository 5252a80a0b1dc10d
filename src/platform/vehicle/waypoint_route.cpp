/*
 * Holds a snapshot of the child markers' positions and answers questions about the loop they form.
 * Lengths and turns are worked out on demand from neighbouring points, and every lookup goes
 * through the same index wrapping, so callers can keep counting past either end.
 */
#include "platform/vehicle/waypoint_route.h"

#include "platform/log/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

Vector3 Flat(const Vector3& v) {
    return {v.x, 0, v.z};
}

}  // namespace

void WaypointRoute::Describe(Fields& f) {
    Behaviour::Describe(f);
    f.op("Refresh", &WaypointRoute::Refresh);
}

void WaypointRoute::Awake() {
    Refresh();
    // Checked here rather than at load: the waypoints are children, built after the route's fields. A car
    // on a route this short stands braked.
    if (points_.size() < 2)
        Log::Error("WaypointRoute '{}' has {} waypoint(s); a route needs at least 2 child markers",
                   gameObject().Path(), points_.size());
}

void WaypointRoute::Refresh() {
    points_.clear();
    const Transform& t = gameObject().transform();
    // Positions are copied, so a marker moved later goes unnoticed until the next Refresh.
    for (size_t i = 0; i < t.childCount(); ++i) points_.push_back(t.GetChild(i)->position());
}

size_t WaypointRoute::Wrap(long index) const {
    if (points_.empty()) return 0;
    const long n = static_cast<long>(points_.size());
    // The remainder keeps the sign of the index, hence the second step: with 4 points, -1 gives
    // -1, then 3.
    return static_cast<size_t>(((index % n) + n) % n);
}

Vector3 WaypointRoute::Point(long index) const {
    return points_.empty() ? Vector3(0) : points_[Wrap(index)];
}

float WaypointRoute::SegmentLength(long index) const {
    return glm::length(Flat(Point(index + 1) - Point(index)));
}

float WaypointRoute::TurnAngle(long index) const {
    const Vector3 in = Flat(Point(index) - Point(index - 1)), out = Flat(Point(index + 1) - Point(index));
    const float a = glm::length(in), b = glm::length(out);
    // Coincident points give no direction, and the division below would be by zero.
    if (a < 1e-4f || b < 1e-4f) return 0;
    // Rounding can push the cosine just past 1, where acos returns NaN.
    return glm::degrees(std::acos(std::clamp(glm::dot(in, out) / (a * b), -1.0f, 1.0f)));
}

GRIDLOCK_REGISTER_COMPONENT(WaypointRoute)

}  // namespace platform
