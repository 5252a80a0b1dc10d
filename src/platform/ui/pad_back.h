#pragma once

#include "platform/scene/component.h"

namespace platform {

// Marks the button that is the way back out of its page (a menu's BACK, the pause menu's RESUME): a pad's B
// presses it, while a finger could. With several in reach, the one drawn on top.
class PadBack : public Component {};

}  // namespace platform
