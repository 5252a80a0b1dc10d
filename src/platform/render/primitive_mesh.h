#pragma once

#include "platform/math/types.h"
#include "platform/render/primitive_type.h"

#include <algorithm>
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

// How finely a round mesh is cut. Coarse is for things small on the screen (characters some way off): a
// software rasteriser pays for every vertex and every triangle on the main thread, and a crowd's limbs are
// most of a city frame's triangles.
enum class MeshDetail { Full, Coarse };

MeshData BuildPrimitiveMesh(PrimitiveType type, MeshDetail detail = MeshDetail::Full);
// The bounding-sphere radius of the unit mesh about its origin.
float PrimitiveRadius(PrimitiveType type);
// The largest axis scale of a placement: times PrimitiveRadius, the placed mesh's bounding radius.
inline float MaxScale(const Matrix4& m) {
    return std::max({glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))});
}

}  // namespace platform
