#pragma once

#include "platform/ui/ui_binding.h"
#include "platform/ui/ui_control.h"

#include <functional>
#include <vector>

namespace platform {

class RectTransform;

// A horizontal slider from minValue (left) to maxValue (right). A press or drag sets the value from the
// pointer's x across the slider's rect. Every change of the value, by the pointer or by SetValue, calls the
// onValueChanged bindings and listeners (SetValueWithoutNotify does not).
//
// It draws its track, fill and handle itself unless fillRect / handleRect name child elements, whose anchors
// it then moves to the value instead (their own images draw them).
class Slider : public UiControl {
  public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    std::vector<UiBinding> onValueChanged;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Color trackColor{0.2f, 0.2f, 0.2f, 1};
    Color fillColor{0.9f, 0.9f, 0.9f, 1};
    Color handleColor{1, 1, 1, 1};
    float handleWidth = 20;  // reference units, when drawn by the slider

    void Describe(Fields& f) override;

    float value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // 0..1 along the track.
    float normalizedValue() const;

    void AddListener(std::function<void(float)> listener) { listeners_.push_back(std::move(listener)); }

    void OnPress(const PointerEvent& e, const UiRect& rect) override;
    void OnDrag(const PointerEvent& e, const UiRect& rect) override;
    void Draw(UiDrawContext& context, const UiRect& rect, Vector2 pixelScale) const override;

  private:
    float Clamp(float v) const;
    void SetFromPointer(const PointerEvent& e, const UiRect& rect);
    void UpdateChildRects() const;

    float value_ = 0;
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace platform
