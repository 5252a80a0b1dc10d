/*
 * Builds primitives at full and coarse detail and checks the raw vertex and index arrays, with no
 * renderer involved. One test walks each mesh for its extent, unit normals and winding; the other
 * compares index counts between the two details.
 */
#include "platform/render/primitive_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace platform {
namespace {

// Culling and lighting both rely on this: every triangle winds outwards and agrees with its normals, and the
// mesh spans the documented size.
TEST(PrimitiveMesh, TrianglesFaceOutAlongTheirNormalsAndSpanTheDocumentedSize) {
    struct Case {
        PrimitiveType type;
        Vector3 min, max;
    };
    const Case cases[] = {
        {PrimitiveType::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveType::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveType::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {PrimitiveType::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {PrimitiveType::Plane, {-5, 0, -5}, {5, 0, 5}},
    };
    // The lambda returns its vector by value and the range-for keeps that temporary alive, so c
    // and detail stay valid. Five shapes at two details give ten runs.
    for (const auto& [c, detail] : [&] {
             std::vector<std::pair<Case, MeshDetail>> all;
             for (const Case& c : cases)
                 for (const MeshDetail d : {MeshDetail::Full, MeshDetail::Coarse}) all.emplace_back(c, d);
             return all;
         }()) {
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + static_cast<int>(detail));
        const MeshData m = BuildPrimitiveMesh(c.type, detail);
        // These two checks are fatal because the triangle loop reads indices t to t + 2 and would
        // run past the end on a partial triple.
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        // The bounds start inside out, so the first vertex sets both.
        Vector3 lo(1e9f), hi(-1e9f);
        for (const MeshVertex& v : m.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1, 1e-4f);
        }
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(lo[i], c.min[i], 1e-4f);
            EXPECT_NEAR(hi[i], c.max[i], 1e-4f);
        }
        int inward = 0, faces = 0;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const MeshVertex& a = m.vertices[m.indices[t]];
            const MeshVertex& b = m.vertices[m.indices[t + 1]];
            const MeshVertex& d = m.vertices[m.indices[t + 2]];
            const Vector3 cross = glm::cross(b.position - a.position, d.position - a.position);
            // The cross product's length is twice the triangle's area; near zero its direction is
            // only rounding noise.
            if (glm::length(cross) < 1e-7f) continue;  // the pole rings' slivers
            ++faces;
            // Only the sign matters, so the three normals are summed without averaging.
            if (glm::dot(cross, a.normal + b.normal + d.normal) <= 0) ++inward;
        }
        // Were every triangle skipped as a sliver, the inward count would pass at 0 unnoticed.
        EXPECT_GT(faces, 0);
        EXPECT_EQ(inward, 0);
    }
}

// The coarse cut exists to be cheaper; boxes and plates have nothing to spare.
TEST(PrimitiveMesh, CoarseRoundMeshesHaveFarFewerTriangles) {
    for (const PrimitiveType type :
         {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder}) {
        // Three indices make a triangle, so this asks for under half the triangles: 100 coarse
        // ones need more than 200 full.
        EXPECT_LT(BuildPrimitiveMesh(type, MeshDetail::Coarse).indices.size() * 2,
                  BuildPrimitiveMesh(type).indices.size())
            << static_cast<int>(type);
    }
    EXPECT_EQ(BuildPrimitiveMesh(PrimitiveType::Box, MeshDetail::Coarse).indices,
              BuildPrimitiveMesh(PrimitiveType::Box).indices);
}

}  // namespace
}  // namespace platform
