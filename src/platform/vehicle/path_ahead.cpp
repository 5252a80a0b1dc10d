/*
 * Projects the car's place onto its current route leg, lays out the coming waypoints as a
 * flattened polyline with running distances, and measures other points against it. Build has to
 * run before Locate, which reads the stored points and returns a default Place when there are
 * fewer than two.
 */
#include "platform/vehicle/path_ahead.h"

#include "platform/vehicle/waypoint_route.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <limits>

namespace platform {
namespace {

Vector3 Flat(const Vector3& v) {
    return {v.x, 0, v.z};
}

}  // namespace

void PathAhead::Build(const WaypointRoute& route, long waypoint, const Vector3& from, float length) {
    count_ = 0;
    if (route.count() < 2) return;
    const Vector3 a = Flat(route.Point(waypoint - 1)), b = Flat(route.Point(waypoint));
    const Vector3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // Clamped to the leg, so a car short of or beyond it starts from the nearer end; a leg of no
    // length starts at the waypoint.
    const float t = len2 > 1e-6f ? std::clamp(glm::dot(Flat(from) - a, ab) / len2, 0.0f, 1.0f) : 1;
    points_[0] = a + ab * t;
    start_[0] = 0;
    count_ = 1;
    // Whole waypoints are added, so the path may run on past `length`.
    for (long k = waypoint; count_ < kMaxPoints && start_[count_ - 1] < length; ++k) {
        const Vector3 p = Flat(route.Point(k));
        const float step = glm::length(p - points_[count_ - 1]);
        // Skipping repeated points keeps each leg at least a millimetre long, which Locate needs
        // to divide by its length.
        if (step < 1e-3f) {
            if (k - waypoint > static_cast<long>(route.count())) break;  // a route of one point repeated
            continue;
        }
        points_[count_] = p;
        start_[count_] = start_[count_ - 1] + step;
        ++count_;
    }
}

PathAhead::Place PathAhead::Locate(const Vector3& point) const {
    Place best;
    if (count_ < 2) return best;
    const Vector3 p = Flat(point);
    float closest = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i + 1 < count_; ++i) {
        const Vector3 a = points_[i], ab = points_[i + 1] - a;
        const float len = start_[i + 1] - start_[i];
        const Vector3 forward = ab / len;
        // Past the path's last point the last leg goes on straight; before its first, the first leg does.
        float t = glm::dot(p - a, forward);
        if (i > 0) t = std::max(t, 0.0f);
        if (i + 2 < count_) t = std::min(t, len);
        const Vector3 foot = a + forward * t;
        const float d = glm::length(p - foot);
        if (d < closest) {
            closest = d;
            best.forward = forward;
            // A path running along +z gives +x here.
            best.right = Vector3(forward.z, 0, -forward.x);
            best.along = start_[i] + t;
            best.lateral = glm::dot(p - foot, best.right);
        }
    }
    return best;
}

}  // namespace platform
