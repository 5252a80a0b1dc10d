#pragma once

#include "platform/ui/ui_control.h"

namespace platform {

class Input;

// The on-screen movement stick. A press on it takes hold of the handle; dragging moves the handle up to
// `radius` from the centre, and horizontal/vertical are that offset over the radius (each -1..1, length at
// most 1). Letting go puts it back to zero. While no finger holds it, the keyboard (WASD, arrows) or a
// script's stick drive the values, so desktop play and scenarios use the same widget.
class Thumbstick : public UiControl {
  public:
    float radius = 0;         // reference units; 0: half the rect's width
    float handleSize = 0.4f;  // fraction of the rect's width
    bool keyboardInput = true;
    Color baseColor{1, 1, 1, 0.35f};
    Color handleColor{1, 1, 1, 0.8f};

    void Describe(Fields& f) override;

    float horizontal() const { return value_.x; }
    float vertical() const { return value_.y; }
    Vector2 value() const { return value_; }
    bool held() const { return held_; }

    void OnPress(const PointerEvent& e, const UiRect& rect) override;
    void OnDrag(const PointerEvent& e, const UiRect& rect) override;
    void OnRelease(const PointerEvent& e, const UiRect& rect, bool over) override;
    void Draw(UiDrawContext& context, const UiRect& rect, Vector2 pixelScale) const override;
    bool HitsOwnRect() const override { return true; }

    // Pointer phase, after presses are routed: the keys' value while not held.
    void TakeKeyboard(const Input& input);

  protected:
    void OnDisable() override;

  private:
    void SetFromPointer(const PointerEvent& e, const UiRect& rect);
    float RadiusPixels(const UiRect& rect) const;

    Vector2 value_{0, 0};
    bool held_ = false;
};

}  // namespace platform
