/*
 * Runs a button's click actions: a release over the button leads to Click, which invokes the
 * authored bindings and then the listeners added in code.
 */
#include "platform/ui/button.h"

#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"

namespace platform {

void Button::Describe(Fields& f) {
    UiControl::Describe(f);
    f("onClick", onClick);
    f.op("Click", &Button::Click);
}

void Button::Click() {
    // Checked once per click, so a binding that turns this off does not stop the remaining
    // actions.
    if (!interactable) return;
    for (const auto& b : onClick) b.Invoke();
    // Index loop: a listener may add another.
    for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]();
}

void Button::OnRelease(const PointerEvent&, const UiRect&, bool over) {
    if (over) Click();
}

GRIDLOCK_REGISTER_COMPONENT(Button)

}  // namespace platform
