#pragma once

#include "platform/math/types.h"

#include <vector>

namespace platform {

// A component with solid, non-moving geometry that the navigation mesh may be built from (colliders marked
// navigationStatic). Implemented by the physics colliders; navigation finds them by this interface. (Not
// the renderer's StaticGeometry, which merges still meshes for drawing.)
class NavigationGeometry {
  public:
    virtual ~NavigationGeometry() = default;
    // Only marked geometry goes into the navigation mesh.
    virtual bool navigationStatic() const = 0;
    // Appends world-space triangles (three indices each, into `vertices`).
    virtual void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const = 0;
};

}  // namespace platform
