#pragma once

#include "platform/ui/ui_control.h"

namespace platform {

// An on-screen button that counts while a finger holds it (accelerator, brake, left, right, handbrake):
// pressed from the finger going down until it lifts, wherever it slides meanwhile. Its graphic darkens while
// held so the player sees the press.
class DrivingPedal : public UiControl {
  public:
    Color heldTint{0.6f, 0.6f, 0.6f, 1};  // multiplies the graphic's colour while held

    void Describe(Fields& f) override;

    bool pressed() const { return pressed_; }

    void OnPress(const PointerEvent& e, const UiRect& rect) override;
    void OnRelease(const PointerEvent& e, const UiRect& rect, bool over) override;
    void Draw(UiDrawContext& context, const UiRect& rect, Vector2 pixelScale) const override;

  protected:
    void OnDisable() override;

  private:
    bool pressed_ = false;
};

}  // namespace platform
