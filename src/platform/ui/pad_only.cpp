/*
 * Registers the PadOnly marker, which adds no fields or behaviour.
 */
#include "platform/ui/pad_only.h"

#include "platform/scene/component_registry.h"

GRIDLOCK_REGISTER_COMPONENT(platform::PadOnly)
