#pragma once

#include "platform/math/types.h"
#include "platform/render/primitive_type.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace platform {

// The solid volumes of the still boxes and ground plates of a scene, asked whether a face of a merged box
// can ever be seen. A face is hidden when it lies inside such a volume or flat against it, facing into it:
// a box's bottom on the ground, the touching sides of two boxes built wall to wall, a crate's top under the
// crate stacked on it. A face against a volume but facing out of it (two boxes in the same place) stays:
// the other box's own face there is no better.
//
// A ground plate (PrimitiveType::Plane) counts as a thin slab under its surface: it hides what rests on it
// from above, which is the only side it is drawn from.
class OccluderIndex {
  public:
    // Of the meshes, boxes and plates are solid enough to hide what touches them.
    static bool Occludes(PrimitiveType mesh);
    // The world box of the volume a placed box or plate occludes with.
    static void WorldBounds(const Matrix4& model, PrimitiveType mesh, Vector3& min, Vector3& max);

    void Clear();
    // Ignores meshes that do not occlude and placements flattened to nothing along an axis.
    void Add(const Matrix4& model, PrimitiveType mesh, bool castsShadows);
    // `corners` go round the face, `normal` points out of it. A face that casts shadows is hidden only by
    // volumes that cast shadows too, or the light would see through the hole.
    bool Hides(const std::array<Vector3, 4>& corners, const Vector3& normal, bool castsShadows) const;
    size_t size() const { return volumes_.size(); }

  private:
    struct Volume {
        Matrix4 toLocal{1.0f};
        Vector3 localMin{0}, localMax{0};
        Vector3 tolerance{0};  // local units that make kTolerance metres along each axis
        Vector3 worldMin{0}, worldMax{0};
        bool castsShadows = true;
    };
    static uint64_t CellKey(int32_t x, int32_t z);
    bool VolumeHides(const Volume& v, const std::array<Vector3, 4>& corners, const Vector3& probe) const;

    std::vector<Volume> volumes_;
    std::vector<uint32_t> large_;
    std::unordered_map<uint64_t, std::vector<uint32_t>> cells_;  // ground-plan cells to volumes over them
};

}  // namespace platform
