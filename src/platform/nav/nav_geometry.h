#pragma once

#include "platform/math/types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class Engine;
struct NavigationSettings;

// The world-space triangles the navigation mesh is baked from.
struct NavGeometry {
    std::vector<Vector3> vertices;
    std::vector<int> indices;              // three per triangle
    std::vector<int> triangleSource;       // per triangle: which source (collider) it came from
    std::vector<std::string> sourceNames;  // per source: the object's path, for messages
    Vector3 boundsMin{0, 0, 0};
    Vector3 boundsMax{0, 0, 0};

    bool empty() const { return indices.empty(); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }

    // Every enabled NavigationGeometry marked navigationStatic on an active object of the loaded scenes, in
    // creation order (so the same scene always gives the same triangles and the same cache key).
    static NavGeometry Collect(const Engine& engine);
    // Drops triangles whose indices point outside `vertices` (a faulty geometry source must not crash the
    // build) and computes the bounds. Returns the number of triangles dropped.
    int Sanitize();
    // The cache key: the geometry, the bake settings and the navmesh format version.
    uint64_t Hash(const NavigationSettings& settings) const;
};

}  // namespace platform
