/*
 * Decides which faces of still boxes and ground plates can be dropped because a neighbouring solid
 * covers them. Add turns each placement into a volume with its own inverse matrix and files its
 * index by ground-plan cell, or in large_ when it spreads too wide. Hides gathers candidates from
 * both and lets VolumeHides do the exact test in the volume's local space. Indices point into
 * volumes_, which only grows until Clear empties all three containers together.
 */
#include "platform/render/occluder_index.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {
namespace {

// How far off a corner may be and still count as touching (metres): placements typed by hand, and floats.
constexpr float kTolerance = 0.002f;
// How far in front of a face the point lies that must be inside the volume for the face to be hidden.
constexpr float kProbe = 0.01f;
// How thick a ground plate is taken to be under its surface (metres).
constexpr float kPlateDepth = 0.05f;

// The plate's half size in its own units (see the Plane mesh).
constexpr float kPlateHalf = 5;
// Volumes are filed by the ground-plan cells (metres square) they stand over; those spanning more than
// kLargeCells cells (the ground) are tried for every face instead.
constexpr float kGridCell = 8;
constexpr int kLargeCells = 4;

// A plate's depth is divided by its Y scale so that it stays 0.05 m in the world: at scale 2 the
// slab reaches 0.025 local units down. That depth must stay above kProbe, or the probe of a face
// resting on the plate would come out underneath.
void LocalVolume(PrimitiveType mesh, const Matrix4& model, Vector3& min, Vector3& max) {
    if (mesh == PrimitiveType::Plane) {
        const float scaleY = glm::length(Vector3(model[1]));
        min = {-kPlateHalf, -kPlateDepth / scaleY, -kPlateHalf};
        max = {kPlateHalf, 0, kPlateHalf};
    } else {
        min = Vector3(-0.5f);
        max = Vector3(0.5f);
    }
}

// Floor, not a plain cast, keeps cells equally wide across zero: -1 m falls in cell -1, while a
// cast would put it in cell 0 with +1 m.
int32_t Cell(float v) {
    return static_cast<int32_t>(std::floor(v / kGridCell));
}

}  // namespace

bool OccluderIndex::Occludes(PrimitiveType mesh) {
    return mesh == PrimitiveType::Box || mesh == PrimitiveType::Plane;
}

// All eight corners are transformed because a rotation can make any of them the extreme one.
void OccluderIndex::WorldBounds(const Matrix4& model, PrimitiveType mesh, Vector3& min, Vector3& max) {
    Vector3 lmin, lmax;
    LocalVolume(mesh, model, lmin, lmax);
    min = Vector3(std::numeric_limits<float>::max());
    max = Vector3(std::numeric_limits<float>::lowest());
    for (int i = 0; i < 8; ++i) {
        const Vector3 local(i & 1 ? lmax.x : lmin.x, i & 2 ? lmax.y : lmin.y, i & 4 ? lmax.z : lmin.z);
        const Vector3 world = Vector3(model * Vector4(local, 1));
        min = glm::min(min, world);
        max = glm::max(max, world);
    }
}

// Each half goes through uint32_t first, so a negative z can't spread its sign bits over x: (-1,
// 2) becomes 0xFFFFFFFF00000002.
uint64_t OccluderIndex::CellKey(int32_t x, int32_t z) {
    return uint64_t{static_cast<uint32_t>(x)} << 32 | static_cast<uint32_t>(z);
}

void OccluderIndex::Clear() {
    volumes_.clear();
    large_.clear();
    cells_.clear();
}

void OccluderIndex::Add(const Matrix4& model, PrimitiveType mesh, bool castsShadows) {
    if (!Occludes(mesh)) return;
    const Vector3 scale(glm::length(Vector3(model[0])), glm::length(Vector3(model[1])),
                        glm::length(Vector3(model[2])));
    // The inverse and the division by scale below both need every axis to have length.
    if (std::min({scale.x, scale.y, scale.z}) < 1e-4f) return;
    Volume v;
    v.toLocal = glm::inverse(model);
    LocalVolume(mesh, model, v.localMin, v.localMax);
    // Tolerance is a world distance, so each axis gets its own local share: a box 4 m long allows
    // 0.0005 units.
    v.tolerance = Vector3(kTolerance) / scale;
    WorldBounds(model, mesh, v.worldMin, v.worldMax);
    v.castsShadows = castsShadows;
    const auto index = static_cast<uint32_t>(volumes_.size());
    volumes_.push_back(v);
    // Cells are widened by the tolerance here so that Hides can look up a face's own cells: a box
    // ending at x = 8 is also filed in cell 1, where a face at 8.001 looks.
    const int32_t x0 = Cell(v.worldMin.x - kTolerance), x1 = Cell(v.worldMax.x + kTolerance);
    const int32_t z0 = Cell(v.worldMin.z - kTolerance), z1 = Cell(v.worldMax.z + kTolerance);
    // A difference of 4 means five cells along that axis. A plate from -20 to 20 covers cells -3
    // to 2 and goes to large_.
    if (x1 - x0 >= kLargeCells || z1 - z0 >= kLargeCells) {
        large_.push_back(index);
        return;
    }
    for (int32_t x = x0; x <= x1; ++x)
        for (int32_t z = z0; z <= z1; ++z) cells_[CellKey(x, z)].push_back(index);
}

// The probe must be strictly inside, which rejects faces that touch the volume but look away from
// it. The corners may overshoot by the tolerance. A box is convex, so four corners inside put the
// whole face inside.
bool OccluderIndex::VolumeHides(const Volume& v, const std::array<Vector3, 4>& corners,
                                const Vector3& probe) const {
    const Vector3 inside = Vector3(v.toLocal * Vector4(probe, 1));
    if (glm::any(glm::lessThanEqual(inside, v.localMin)) ||
        glm::any(glm::greaterThanEqual(inside, v.localMax)))
        return false;
    for (const Vector3& corner : corners) {
        const Vector3 local = Vector3(v.toLocal * Vector4(corner, 1));
        if (glm::any(glm::lessThan(local, v.localMin - v.tolerance)) ||
            glm::any(glm::greaterThan(local, v.localMax + v.tolerance)))
            return false;
    }
    return true;
}

// One volume has to cover the whole face: a face covered only by two volumes together is kept.
bool OccluderIndex::Hides(const std::array<Vector3, 4>& corners, const Vector3& normal,
                          bool castsShadows) const {
    if (volumes_.empty()) return false;
    const Vector3 centre = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
    const Vector3 probe = centre + normal * kProbe;
    const auto usable = [&](const Volume& v) { return v.castsShadows || !castsShadows; };
    for (const uint32_t i : large_) {
        if (usable(volumes_[i]) && VolumeHides(volumes_[i], corners, probe)) return true;
    }
    Vector3 min = corners[0], max = corners[0];
    for (const Vector3& c : corners) {
        min = glm::min(min, c);
        max = glm::max(max, c);
    }
    // A volume filed in several cells may be tested more than once, which costs time but can't
    // change the answer.
    for (int32_t x = Cell(min.x); x <= Cell(max.x); ++x) {
        for (int32_t z = Cell(min.z); z <= Cell(max.z); ++z) {
            const auto it = cells_.find(CellKey(x, z));
            if (it == cells_.end()) continue;
            for (const uint32_t i : it->second) {
                const Volume& v = volumes_[i];
                // This cheap world-box test spares most candidates the matrix work.
                if (!usable(v) || glm::any(glm::lessThan(max, v.worldMin - kTolerance)) ||
                    glm::any(glm::greaterThan(min, v.worldMax + kTolerance)))
                    continue;
                if (VolumeHides(v, corners, probe)) return true;
            }
        }
    }
    return false;
}

}  // namespace platform
