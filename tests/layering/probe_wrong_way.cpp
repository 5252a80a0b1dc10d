// Compiled with the weapons library's include root: the player folder sits above weapons, so this include
// must not be found.
#include "player/aim_state_manager.h"
