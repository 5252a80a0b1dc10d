#pragma once

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/ui/ui_rect.h"

namespace platform {

// Where a UI element sits inside its parent's rect. Anchors are fractions of the parent rect; the offsets
// (anchoredPosition, sizeDelta) are in canvas reference units, scaled by the canvas's scale factor.
//   anchor box = parent.min + parent.size × anchorMin .. parent.min + parent.size × anchorMax
//   size       = anchor box size + sizeDelta × scale
//   pivot point= anchor box min + anchor box size × pivot + anchoredPosition × scale
// The object's transform localScale (x, y) then scales the rect and everything below it about the pivot,
// which is how panels pop in from 0 to 1. The transform's position is not used by UI layout.
class RectTransform : public Component {
  public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};  // reference units
    Vector2 sizeDelta{100, 100};     // reference units

    void Describe(Fields& f) override;

    // The layout rect inside `parent` (pixels) before any transform scale.
    static UiRect Layout(const UiRect& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                         Vector2 anchoredPosition, Vector2 sizeDelta, float canvasScale);
    UiRect Layout(const UiRect& parent, float canvasScale) const {
        return Layout(parent, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, canvasScale);
    }
    Vector2 PivotPoint(const UiRect& layout) const { return layout.min + layout.size() * pivot; }

    // The screen rect from the last UI layout pass (pointer phase and drawing), with every scale applied.
    const UiRect& screenRect() const { return screenRect_; }
    // Pixels per reference unit at this element (canvas scale times the transform scales above it).
    Vector2 pixelScale() const { return pixelScale_; }

    void SetResolved(const UiRect& screen, Vector2 pixelScale) {
        screenRect_ = screen;
        pixelScale_ = pixelScale;
    }

  private:
    UiRect screenRect_;
    Vector2 pixelScale_{1, 1};
};

}  // namespace platform
