#pragma once

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/ui/ui_rect.h"

namespace platform {

struct UiDrawContext;

// A UI element that draws (images, texts). Only graphics can take presses, and only with raycastTarget;
// a graphic without it lets the press through to whatever lies below. Alpha 0 draws nothing but still
// takes presses, so an invisible blocker works.
class Graphic : public Component {
  public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    void Describe(Fields& f) override;

    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    virtual void Draw(UiDrawContext& context, const UiRect& rect, Vector2 pixelScale) const = 0;
};

}  // namespace platform
