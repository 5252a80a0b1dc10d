#pragma once

#include "platform/math/types.h"
#include "platform/scene/component.h"

namespace platform {

// The root of a UI tree: covers the whole screen and scales its elements from a reference resolution.
// The scale factor blends matching the width and matching the height in log space, so a 0.5 match keeps
// elements the same size on a screen twice as wide and half as tall.
class Canvas : public Component {
  public:
    Vector2 referenceResolution{1920, 1080};  // pixels the content was laid out for
    float matchWidthOrHeight = 0.5f;          // 0: width decides, 1: height decides
    int sortOrder = 0;  // canvases draw in ascending order; later ones take presses first

    void Describe(Fields& f) override;

    // Pixels per reference unit on a screen of this size.
    float ScaleFactor(Vector2 screen) const;
    static float ScaleFactor(Vector2 screen, Vector2 reference, float match);

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
