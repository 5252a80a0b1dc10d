/*
 * Registers the event board as a component under the name "EventManager".
 */
#include "core/event_manager.h"

#include "platform/scene/component_registry.h"

GRIDLOCK_REGISTER_COMPONENT_NAMED(game::EventManager, "EventManager")
