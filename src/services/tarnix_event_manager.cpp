/*
 * Makes the event board known to the component registry.
 */
#include "services/tarnix_event_manager.h"

#include "platform/scene/component_registry.h"

GRIDLOCK_REGISTER_COMPONENT(game::TarnixEventManager)
