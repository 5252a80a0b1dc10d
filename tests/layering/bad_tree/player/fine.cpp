#include "core/event_manager.h"
#include "platform/scene/behaviour.h"
#include "weapons/weapon_base_class.h"
#include <vector>
