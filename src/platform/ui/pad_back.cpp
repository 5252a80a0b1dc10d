/*
 * Registers the PadBack marker, which adds no fields or behaviour.
 */
#include "platform/ui/pad_back.h"

#include "platform/scene/component_registry.h"

GRIDLOCK_REGISTER_COMPONENT(platform::PadBack)
