#pragma once

#include "platform/math/types.h"
#include "platform/scene/behaviour.h"

#include <cstddef>
#include <vector>

namespace platform {

// A closed loop of markers a traffic car drives: the route object's children, in order, the last leading back
// to the first. A lane is authored as one route per direction. The points are read from the children when
// the route starts and again on Refresh (a route built or edited at run time).
class WaypointRoute : public Behaviour {
  public:
    void Describe(Fields& f) override;

    // Reads the children's positions again.
    void Refresh();
    size_t count() const { return points_.size(); }
    // The point at `index`, which wraps round the loop in both directions; the origin for an empty route.
    Vector3 Point(long index) const;
    size_t Wrap(long index) const;
    // Ground distance from a point to the next one.
    float SegmentLength(long index) const;
    // The turn at waypoint `index` between the segment arriving and the one leaving, degrees 0..180.
    float TurnAngle(long index) const;

  protected:
    void Awake() override;

  private:
    std::vector<Vector3> points_;
};

}  // namespace platform
