#pragma once

#include "platform/nav/nav_mesh_hit.h"
#include "platform/nav/nav_mesh_path.h"

#include <optional>

namespace platform {

// Queries over the navigation mesh of the current engine (its NavMeshWorld). Without an engine or a mesh
// every query answers "not found" / Invalid.
class NavMesh {
  public:
    // The mesh point nearest `position`, if one lies within `maxDistance` metres of it.
    static std::optional<NavMeshHit> SamplePosition(const Vector3& position, float maxDistance);
    // Fills `path` (status and corners). True when there is a path to walk: Complete, or Partial up to the
    // reachable point nearest `to`. A start more than about 1 m (1.5 m vertically) off the mesh, or a target
    // more than about 2 m (4 m vertically) from it, gives Invalid.
    static bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path);
};

}  // namespace platform
