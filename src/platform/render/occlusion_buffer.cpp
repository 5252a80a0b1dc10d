/*
 * Answers whether a world box may be seen past large occluders, using a small grid of view depths.
 * Begin must come first for each view: it stores the camera, builds a ray per cell corner and
 * opens all cells. AddBox then casts those rays at an occluder and lowers the depth of the cells
 * it covers fully. MaybeVisible projects a box to cells and compares its nearest depth with
 * theirs. Roundings lean towards visible, since a wrong "hidden" would make something vanish.
 */
#include "platform/render/occlusion_buffer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace platform {
namespace {

constexpr float kOpen = std::numeric_limits<float>::infinity();
// How much nearer than a box an occluder must be to hide it (metres): rounding never hides a touching box.
constexpr float kMargin = 0.02f;

int CellIndex(int x, int y) {
    return y * OcclusionBuffer::kColumns + x;
}
int CornerIndex(int x, int y) {
    return y * (OcclusionBuffer::kColumns + 1) + x;
}

}  // namespace

// Corner columns run from -1 to 1 in NDC: x = 0, 32 and 64 give -1, 0 and 1. cornerDepth_ is only
// sized, not reset, because AddBox writes each corner it later reads.
void OcclusionBuffer::Begin(const Matrix4& viewProjection, const Vector3& eye, const Vector3& forward,
                            float nearPlane) {
    viewProjection_ = viewProjection;
    eye_ = eye;
    forward_ = forward;
    nearPlane_ = nearPlane;
    const Matrix4 inverse = glm::inverse(viewProjection);
    rays_.resize(static_cast<size_t>((kColumns + 1) * (kRows + 1)));
    for (int y = 0; y <= kRows; ++y) {
        for (int x = 0; x <= kColumns; ++x) {
            const float ndcX = -1 + 2 * static_cast<float>(x) / kColumns;
            const float ndcY = -1 + 2 * static_cast<float>(y) / kRows;
            const Vector4 far = inverse * Vector4(ndcX, ndcY, 1, 1);
            Vector3 ray = Vector3(far) / far.w - eye;
            const float along = glm::dot(ray, forward);
            // Dividing by the forward part makes eye + ray * t lie at view depth t. A ray that
            // doesn't go forward becomes zero, which AddBox counts as a miss for an eye outside
            // the box.
            rays_[static_cast<size_t>(CornerIndex(x, y))] = along > 1e-6f ? ray / along : Vector3(0);
        }
    }
    depth_.assign(static_cast<size_t>(kColumns * kRows), kOpen);
    cornerDepth_.resize(rays_.size());
}

// Depth is linear, so the box's nearest depth is found at one of its corners.
bool OcclusionBuffer::ScreenRect(const Vector3& min, const Vector3& max, Rect& out, float& nearest) const {
    nearest = kOpen;
    Vector2 lo(kOpen), hi(-kOpen);
    for (int i = 0; i < 8; ++i) {
        const Vector3 p(i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z);
        const float depth = glm::dot(p - eye_, forward_);
        // Past this point the perspective divide is no longer meaningful, so the caller treats the
        // box as visible.
        if (depth <= nearPlane_) return false;
        nearest = std::min(nearest, depth);
        const Vector4 clip = viewProjection_ * Vector4(p, 1);
        const Vector2 ndc = Vector2(clip) / clip.w;
        lo = glm::min(lo, ndc);
        hi = glm::max(hi, ndc);
    }
    out = CellsOf(lo, hi);
    return true;
}

// Unlike ScreenRect, this cuts the box at the near plane instead of giving up.
bool OcclusionBuffer::ClippedRect(const Matrix4& model, Rect& out) const {
    std::array<Vector3, 8> corner;
    std::array<float, 8> depth;
    for (int i = 0; i < 8; ++i) {
        corner[static_cast<size_t>(i)] =
            Vector3(model * Vector4(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f, 1));
        depth[static_cast<size_t>(i)] = glm::dot(corner[static_cast<size_t>(i)] - eye_, forward_);
    }
    Vector2 lo(kOpen), hi(-kOpen);
    const auto take = [&](const Vector3& p) {
        const Vector4 clip = viewProjection_ * Vector4(p, 1);
        const Vector2 ndc = Vector2(clip) / clip.w;
        lo = glm::min(lo, ndc);
        hi = glm::max(hi, ndc);
    };
    // The part in front of the near plane: its corners there, and where its edges cross the plane.
    for (size_t i = 0; i < 8; ++i) {
        if (depth[i] >= nearPlane_) take(corner[i]);
        for (const size_t bit : {1u, 2u, 4u}) {
            // Setting one bit of the index steps along one box edge, and skipping j == i visits
            // each of the twelve edges once.
            const size_t j = i | bit;
            if (j == i || (depth[i] >= nearPlane_) == (depth[j] >= nearPlane_)) continue;
            // With the plane at 0.1 and ends at depths -0.9 and 1.1, t is 1.0 / 2.0 = 0.5, the
            // middle of the edge.
            const float t = (nearPlane_ - depth[i]) / (depth[j] - depth[i]);
            take(corner[i] + (corner[j] - corner[i]) * t);
        }
    }
    // Nothing was taken, so the bounds are still infinite and must not reach the integer cast in
    // CellsOf.
    if (lo.x > hi.x) return false;
    out = CellsOf(lo, hi);
    return out.x1 > out.x0 && out.y1 > out.y0;
}

// Rounds outwards so that partly touched cells count: NDC x from -0.5 to 0.1 gives 16 and 35.2,
// hence cells [16, 36). Clamping turns a box just off the screen into an empty rectangle.
OcclusionBuffer::Rect OcclusionBuffer::CellsOf(const Vector2& lo, const Vector2& hi) {
    const auto cell = [](float ndc, int count, bool up) {
        const float at = (ndc + 1) * 0.5f * static_cast<float>(count);
        return std::clamp(static_cast<int>(up ? std::ceil(at) : std::floor(at)), 0, count);
    };
    return {cell(lo.x, kColumns, false), cell(lo.y, kRows, false), cell(hi.x, kColumns, true),
            cell(hi.y, kRows, true)};
}

void OcclusionBuffer::AddBox(const Matrix4& model) {
    const Matrix4 toLocal = glm::inverse(model);
    const Vector3 eye = Vector3(toLocal * Vector4(eye_, 1));
    if (glm::all(glm::lessThanEqual(glm::abs(eye), Vector3(0.5f)))) return;
    // The directions are turned and scaled but not normalised, so the ray parameter is still view
    // depth in local space.
    const glm::mat3 turn(toLocal);
    // Which corners to cast through: those of the box's projection, cut at the near plane (a wall the camera
    // walks beside, the best occluder of all, reaches far behind it).
    Rect r{};
    if (!ClippedRect(model, r)) return;
    // Corners run to x1 and y1 inclusive, one more than the cells each way.
    for (int y = r.y0; y <= r.y1; ++y) {
        for (int x = r.x0; x <= r.x1; ++x) {
            const Vector3 d = turn * rays_[static_cast<size_t>(CornerIndex(x, y))];
            float enter = -kOpen, leave = kOpen;
            for (int axis = 0; axis < 3; ++axis) {
                // A ray parallel to this pair of faces either stays between them, which sets no
                // limit, or misses the box.
                if (std::abs(d[axis]) < 1e-9f) {
                    if (std::abs(eye[axis]) > 0.5f) leave = -kOpen;
                    continue;
                }
                const float a = (-0.5f - eye[axis]) / d[axis], b = (0.5f - eye[axis]) / d[axis];
                enter = std::max(enter, std::min(a, b));
                leave = std::min(leave, std::max(a, b));
            }
            // The ray's parameter is view depth. A surface nearer than the near plane is clipped away when
            // drawn: what lies behind it shows.
            const bool hit = leave >= enter && enter >= nearPlane_;
            cornerDepth_[static_cast<size_t>(CornerIndex(x, y))] = hit ? enter : kOpen;
        }
    }
    for (int y = r.y0; y < r.y1; ++y) {
        for (int x = r.x0; x < r.x1; ++x) {
            // One missed corner is infinite and leaves the cell as it was. Corners at 4, 5, 4 and
            // 6 give 6, which replaces a stored 8 but not a stored 5.
            const float deepest = std::max({cornerDepth_[static_cast<size_t>(CornerIndex(x, y))],
                                            cornerDepth_[static_cast<size_t>(CornerIndex(x + 1, y))],
                                            cornerDepth_[static_cast<size_t>(CornerIndex(x, y + 1))],
                                            cornerDepth_[static_cast<size_t>(CornerIndex(x + 1, y + 1))]});
            float& cell = depth_[static_cast<size_t>(CellIndex(x, y))];
            cell = std::min(cell, deepest);
        }
    }
}

bool OcclusionBuffer::HiddenIn(const Rect& r, float depth) const {
    // An empty rectangle has no cell to vouch for it; without this test the loops would fall
    // through to hidden.
    if (r.x1 <= r.x0 || r.y1 <= r.y0) return false;
    // The margin grows with distance as float error does: at depth 100 the cells must be nearer
    // than 99.97.
    const float limit = depth - kMargin - depth * 1e-4f;
    for (int y = r.y0; y < r.y1; ++y) {
        for (int x = r.x0; x < r.x1; ++x) {
            if (!(depth_[static_cast<size_t>(CellIndex(x, y))] < limit)) return false;
        }
    }
    return true;
}

bool OcclusionBuffer::MaybeVisible(const Vector3& min, const Vector3& max) const {
    if (depth_.empty()) return true;
    Rect r{};
    float nearest = 0;
    if (!ScreenRect(min, max, r, nearest)) return true;
    return !HiddenIn(r, nearest);
}

// Tests the cube around the sphere, which can only err towards visible.
bool OcclusionBuffer::MaybeVisibleSphere(const Vector3& centre, float radius) const {
    return MaybeVisible(centre - Vector3(radius), centre + Vector3(radius));
}

int OcclusionBuffer::coveredCells() const {
    return static_cast<int>(std::count_if(depth_.begin(), depth_.end(), [](float d) { return d < kOpen; }));
}

}  // namespace platform
