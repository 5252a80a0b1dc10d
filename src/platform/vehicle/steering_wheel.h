#pragma once

#include "platform/ui/ui_control.h"

namespace platform {

// The on-screen steering wheel: a finger on it turns it about its centre, as far as maxAngle either way,
// and `steer` is the turn over maxAngle (-1..1, positive right). Let go, it springs back to the centre at
// returnSpeed. It draws itself: a rim and a spoke marker that shows the turn.
class SteeringWheel : public UiControl {
  public:
    float maxAngle = 120;     // degrees of wheel turn for full lock
    float returnSpeed = 360;  // degrees per second back to the centre once let go
    Color rimColor{1, 1, 1, 0.35f};
    Color spokeColor{1, 1, 1, 0.9f};

    void Describe(Fields& f) override;

    float steer() const { return maxAngle > 0 ? angle_ / maxAngle : 0; }
    float angle() const { return angle_; }
    bool held() const { return held_; }

    void OnPress(const PointerEvent& e, const UiRect& rect) override;
    void OnDrag(const PointerEvent& e, const UiRect& rect) override;
    void OnRelease(const PointerEvent& e, const UiRect& rect, bool over) override;
    void Draw(UiDrawContext& context, const UiRect& rect, Vector2 pixelScale) const override;

    // The spring back, once a frame (DrivingControls calls it with the real frame time).
    void Relax(float dt);

  protected:
    void OnDisable() override;

  private:
    static float FingerAngle(const PointerEvent& e, const UiRect& rect);

    float angle_ = 0;      // degrees, positive clockwise (right)
    float grabAngle_ = 0;  // the finger's angle about the centre when it took hold
    float grabTurn_ = 0;   // the wheel's turn at that moment
    bool held_ = false;
};

}  // namespace platform
