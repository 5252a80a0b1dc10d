#pragma once

#include "platform/math/types.h"
#include "platform/render/primitive_type.h"

#include <cstdint>
#include <vector>

namespace platform {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

// Triangles of one procedural mesh, sizes as documented on PrimitiveType. Every triangle (a, b, c) has
// cross(b - a, c - a) pointing out of the surface, along its vertices' normals.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
};

MeshData BuildPrimitiveMesh(PrimitiveType type);

}  // namespace platform
