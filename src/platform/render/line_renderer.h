#pragma once

#include "platform/math/types.h"
#include "platform/render/gradient.h"
#include "platform/scene/component.h"

#include <vector>

namespace platform {

class RenderWorld;

// A polyline drawn as a camera-facing strip. Width goes linearly from startWidth to endWidth along the line;
// colour is colorGradient along the line (0 at the first point, 1 at the last).
class LineRenderer : public Component {
  public:
    // Most points a line holds; more is refused in content and held to this when set at run time.
    static constexpr int kMaxPositions = 100000;

    std::vector<Vector3> positions;
    bool useWorldSpace = true;  // false: positions are in the object's own space
    float startWidth = 0.1f;    // metres
    float endWidth = 0.1f;
    Gradient colorGradient;

    void Describe(Fields& f) override;
    bool Validate(std::vector<std::string>& errors) const override;

    int positionCount() const { return static_cast<int>(positions.size()); }
    // Points beyond `count` are dropped; new ones are at the origin; points below keep their values.
    void SetPositionCount(int count);
    // Ignored (and logged) outside 0..positionCount-1.
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    void SetColors(const Color& start, const Color& end) { colorGradient = Gradient::Between(start, end); }
    // World-space point i (applies the object's transform when not in world space).
    Vector3 WorldPoint(int index) const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    RenderWorld* world_ = nullptr;
    bool countLogged_ = false;  // a too-large count is logged once, not every frame it is asked for
};

}  // namespace platform
