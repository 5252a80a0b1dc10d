#include "platform/vehicle/driving_pedal.h"

#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/ui/ui_draw_context.h"

namespace platform {

void DrivingPedal::Describe(Fields& f) {
    UiControl::Describe(f);
    f("heldTint", heldTint);
}

void DrivingPedal::OnPress(const PointerEvent&, const UiRect&) {
    if (interactable) pressed_ = true;
}

void DrivingPedal::OnRelease(const PointerEvent&, const UiRect&, bool) {
    pressed_ = false;
}

// A hidden control group lets go of its pedals: nothing stays pressed behind the player's back.
void DrivingPedal::OnDisable() {
    pressed_ = false;
}

void DrivingPedal::Draw(UiDrawContext& context, const UiRect& rect, Vector2) const {
    if (pressed_) context.Quad(rect, Color{0, 0, 0, 1 - heldTint.r});
}

GRIDLOCK_REGISTER_COMPONENT(DrivingPedal)

}  // namespace platform
