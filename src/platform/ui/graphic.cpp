/*
 * Exposes a graphic's colour and raycast flag as fields, after Component's own.
 */
#include "platform/ui/graphic.h"

#include "platform/scene/fields.h"

namespace platform {

void Graphic::Describe(Fields& f) {
    Component::Describe(f);
    f("color", color);
    f("raycastTarget", raycastTarget);
}

}  // namespace platform
