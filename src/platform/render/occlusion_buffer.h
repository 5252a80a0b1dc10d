#pragma once

#include "platform/math/types.h"

#include <vector>

namespace platform {

// A coarse picture of what the big still boxes in front of a perspective camera hide, asked whether a box of
// the world can be seen at all before its triangles are sent. In a city street most blocks stand behind the
// buildings that line it: a software rasteriser would set up and depth-test every one of their triangles.
//
// The screen is cut into kColumns x kRows cells. A cell is marked only where an occluder covers it entirely,
// with the deepest view depth the occluder's near surface reaches inside it: the ray through each corner of
// the cell is cast against the box, and for a convex volume the near surface is deepest at one of those
// corners. A box is hidden when every cell its projection touches is marked nearer than the box's nearest
// point. So the answer errs one way only: something partly in view is never called hidden.
class OcclusionBuffer {
  public:
    static constexpr int kColumns = 64;
    static constexpr int kRows = 36;

    // A perspective view: `viewProjection` maps the world to clip space, `eye` and `forward` (unit length)
    // give view depth, and nothing nearer than `nearPlane` is drawn. Clears the cells.
    void Begin(const Matrix4& viewProjection, const Vector3& eye, const Vector3& forward, float nearPlane);
    // A placed unit box (-0.5..0.5 on each axis) that hides what is behind it. A box holding the eye hides
    // nothing (the camera is inside a wall: better to draw everything). Adding near to far, and skipping
    // what MaybeVisible already calls hidden, saves work: such a box adds nothing.
    void AddBox(const Matrix4& model);
    // Whether the world box min..max may show through the occluders added so far. Anything that reaches to
    // the near plane counts as visible, and so does everything before Begin.
    bool MaybeVisible(const Vector3& min, const Vector3& max) const;
    bool MaybeVisibleSphere(const Vector3& centre, float radius) const;
    // Cells covered by an occluder (for tests and the benchmark).
    int coveredCells() const;

  private:
    struct Rect {
        int x0, y0, x1, y1;  // cells [x0, x1) x [y0, y1)
    };
    // The cells a world box's projection may touch; false when it reaches behind the camera's plane.
    bool ScreenRect(const Vector3& min, const Vector3& max, Rect& out, float& nearestDepth) const;
    bool HiddenIn(const Rect& r, float depth) const;
    // The cells under the part of a placed unit box in front of the near plane; false when none is.
    bool ClippedRect(const Matrix4& model, Rect& out) const;
    static Rect CellsOf(const Vector2& lo, const Vector2& hi);

    Matrix4 viewProjection_{1.0f};
    Vector3 eye_{0};
    Vector3 forward_{0, 0, 1};
    float nearPlane_ = 0;
    // The ray through each cell corner, scaled so that its view depth grows by one per unit.
    std::vector<Vector3> rays_;
    std::vector<float> cornerDepth_;  // per corner while one box is added; +inf where the ray misses it
    std::vector<float> depth_;        // per cell: the occluders' nearest deepest surface; +inf if open
};

}  // namespace platform
