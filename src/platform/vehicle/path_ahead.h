#pragma once

#include "platform/math/types.h"

#include <array>
#include <cstddef>

namespace platform {

class WaypointRoute;

// The stretch of a route a car is about to drive, as a short polyline on the ground from the car's place on
// its current leg, so that what its detector sees can be placed against the way the car will actually go
// (round a bend, too) rather than against a straight line out of its bonnet.
class PathAhead {
  public:
    static constexpr size_t kMaxPoints = 12;

    // Where a point stands against the path.
    struct Place {
        float along = 0;     // metres along the path from its start to the point's foot on it
        float lateral = 0;   // metres off the path, positive to the right of the way it runs
        Vector3 forward{0};  // the path's direction at the foot (flat, unit)
        Vector3 right{0};    // its right-hand side there (flat, unit)
    };

    // From `from` (its foot on the leg leading to `waypoint`) along the route for `length` metres.
    void Build(const WaypointRoute& route, long waypoint, const Vector3& from, float length);
    // The nearest place on the path to `point` (heights ignored). An empty path places everything at 0.
    Place Locate(const Vector3& point) const;
    size_t count() const { return count_; }

  private:
    std::array<Vector3, kMaxPoints> points_{};
    std::array<float, kMaxPoints> start_{};  // metres along the path at each point
    size_t count_ = 0;
};

}  // namespace platform
