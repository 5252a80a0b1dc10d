/*
 * Turns a finger's offset from the centre, or the input's stick, into a vector of length at most 1
 * for the finger case. A press sets held_, which lets drags through and keeps TakeKeyboard from
 * overwriting the value. Release and disabling clear both.
 */
#include "platform/ui/thumbstick.h"

#include "platform/input/input.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_draw_context.h"

namespace platform {

void Thumbstick::Describe(Fields& f) {
    UiControl::Describe(f);
    f("radius", radius);
    f("handleSize", handleSize);
    f("keyboardInput", keyboardInput);
    f("baseColor", baseColor);
    f("handleColor", handleColor);
}

// The configured radius scales with the element's resolved pixelScale; without a RectTransform,
// units count as pixels.
float Thumbstick::RadiusPixels(const UiRect& rect) const {
    if (radius <= 0) return rect.size().x * 0.5f;
    const RectTransform* layout = gameObject().GetComponent<RectTransform>();
    return radius * (layout ? layout->pixelScale().x : 1.0f);
}

void Thumbstick::SetFromPointer(const PointerEvent& e, const UiRect& rect) {
    const float r = RadiusPixels(rect);
    if (r <= 0) return;
    Vector2 v = (e.position - rect.center()) / r;
    const float length = glm::length(v);
    // Past the radius only the direction is kept: with r = 50, an offset of (60, 80) becomes (1.2,
    // 1.6), length 2, and then (0.6, 0.8).
    value_ = length > 1 ? v / length : v;
}

void Thumbstick::OnPress(const PointerEvent& e, const UiRect& rect) {
    if (!interactable) return;
    held_ = true;
    SetFromPointer(e, rect);
}

void Thumbstick::OnDrag(const PointerEvent& e, const UiRect& rect) {
    if (held_) SetFromPointer(e, rect);
}

void Thumbstick::OnRelease(const PointerEvent&, const UiRect&, bool) {
    held_ = false;
    value_ = Vector2(0, 0);
}

// Lets go without waiting for a release, so a stick disabled in mid-hold does not keep its last
// value.
void Thumbstick::OnDisable() {
    held_ = false;
    value_ = Vector2(0, 0);
}

void Thumbstick::TakeKeyboard(const Input& input) {
    if (!held_) value_ = keyboardInput && interactable ? input.stick() : Vector2(0, 0);
}

void Thumbstick::Draw(UiDrawContext& context, const UiRect& rect, Vector2) const {
    context.Quad(rect, baseColor);
    const float r = RadiusPixels(rect);
    // Uses the same radius as the input, so the handle's centre follows the finger until the
    // limit.
    const Vector2 centre = rect.center() + value_ * r;
    const Vector2 half = rect.size() * (handleSize * 0.5f);
    context.Quad(UiRect{centre - half, centre + half}, handleColor);
}

GRIDLOCK_REGISTER_COMPONENT(Thumbstick)

}  // namespace platform
