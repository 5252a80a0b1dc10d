/*
 * Turns each box into eight world-space corners and twelve triangles, appended to the caller's
 * lists. The triangles share the corners through indices, and their winding is settled after the
 * transform.
 */
#include "support/box_geometry.h"

#include "platform/scene/transform.h"

namespace testing_support {

using platform::Vector3;

void BoxGeometry::AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    static const int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                     {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const Box& box : boxes) {
        // Indices count from what the list already holds: in an empty list the second box starts
        // at 8.
        const int base = static_cast<int>(vertices.size());
        for (int i = 0; i < 8; ++i) {
            // The bits of i pick the sides: i = 5 gives +x, -y, +z.
            const Vector3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
            vertices.push_back(transform().TransformPoint(box.center + corner * box.size));
        }
        const Vector3 middle = transform().TransformPoint(box.center);
        for (const auto& face : kFaces) {
            for (int t = 0; t < 2; ++t) {
                // Splits the face along a diagonal: {0, 1, 3, 2} becomes 0, 1, 3 and 0, 3, 2.
                int a = base + face[0], b = base + face[1 + t], c = base + face[2 + t];
                // The bake takes a face as ground when its normal points up, so every face points outward.
                const Vector3 normal = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
                // A negative product means the normal faces the box's middle; swapping two corners
                // reverses it.
                if (glm::dot(normal, (vertices[a] + vertices[b] + vertices[c]) / 3.0f - middle) < 0)
                    std::swap(b, c);
                indices.insert(indices.end(), {a, b, c});
            }
        }
    }
}

}  // namespace testing_support
