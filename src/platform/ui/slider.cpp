/*
 * Holds a slider's value and keeps its visuals in step with it. Pointer presses and drags become a
 * fraction of the rect's width, then a value passed to SetValue, which clamps, moves the child
 * rects and notifies. Draw paints the parts only when no child rects are assigned.
 */
#include "platform/ui/slider.h"

#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_draw_context.h"

#include <algorithm>
#include <cmath>

namespace platform {

void Slider::Describe(Fields& f) {
    UiControl::Describe(f);
    f("minValue", minValue);
    f("maxValue", maxValue);
    f("wholeNumbers", wholeNumbers);
    f("value", value_);
    f("onValueChanged", onValueChanged);
    f("fillRect", fillRect);
    f("handleRect", handleRect);
    f("trackColor", trackColor);
    f("fillColor", fillColor);
    f("handleColor", handleColor);
    f("handleWidth", handleWidth);
    f.op("SetValue", &Slider::SetValue);
}

// Sorting the limits first allows minValue above maxValue; std::clamp needs its bounds in order.
float Slider::Clamp(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetValueWithoutNotify(float value) {
    value_ = Clamp(value);
    UpdateChildRects();
}

void Slider::SetValue(float value) {
    const float before = value_;
    SetValueWithoutNotify(value);
    // The comparison is made after clamping and rounding, so a drag that stays on the same whole
    // number notifies nobody.
    if (value_ == before) return;
    for (const auto& b : onValueChanged) b.Invoke(value_);
    for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i](value_);
}

void Slider::SetFromPointer(const PointerEvent& e, const UiRect& rect) {
    if (!interactable || rect.size().x <= 0) return;
    const float t = std::clamp((e.position.x - rect.min.x) / rect.size().x, 0.0f, 1.0f);
    // With the rect starting at x 100 and 200 wide, a pointer at 150 gives t = 0.25; on a 0 to 10
    // slider that is 2.5, or 3 with wholeNumbers.
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnPress(const PointerEvent& e, const UiRect& rect) {
    SetFromPointer(e, rect);
}
void Slider::OnDrag(const PointerEvent& e, const UiRect& rect) {
    SetFromPointer(e, rect);
}

void Slider::UpdateChildRects() const {
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) fill->anchorMax.x = t;
    // Moving both anchors together keeps the handle's width, while the fill moves only its right
    // anchor and so stretches.
    if (RectTransform* handle = handleRect.get()) handle->anchorMin.x = handle->anchorMax.x = t;
}

void Slider::Draw(UiDrawContext& context, const UiRect& rect, Vector2 pixelScale) const {
    // Either child alone turns off all of the slider's own drawing, the track included.
    if (fillRect || handleRect) return;
    const float t = normalizedValue();
    context.Quad(rect, trackColor);
    UiRect fill = rect;
    fill.max.x = rect.min.x + rect.size().x * t;
    context.Quad(fill, fillColor);
    const float half = handleWidth * pixelScale.x * 0.5f;
    const float x = rect.min.x + rect.size().x * t;
    context.Quad(UiRect{{x - half, rect.min.y}, {x + half, rect.max.y}}, handleColor);
}

GRIDLOCK_REGISTER_COMPONENT(Slider)

}  // namespace platform
