/*
 * Adds the interactable flag to the fields the base component describes.
 */
#include "platform/ui/ui_control.h"

#include "platform/scene/fields.h"

namespace platform {

void UiControl::Describe(Fields& f) {
    Component::Describe(f);
    f("interactable", interactable);
}

}  // namespace platform
