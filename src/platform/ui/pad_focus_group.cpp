/*
 * Exposes the group's element list, starting element and frame colour as fields, and registers it
 * as a component.
 */
#include "platform/ui/pad_focus_group.h"

#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"

namespace platform {

void PadFocusGroup::Describe(Fields& f) {
    Component::Describe(f);
    f("elements", elements);
    f("first", first);
    f("frameColor", frameColor);
}

}  // namespace platform

GRIDLOCK_REGISTER_COMPONENT(platform::PadFocusGroup)
