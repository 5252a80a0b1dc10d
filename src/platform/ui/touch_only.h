#pragma once

#include "platform/scene/component.h"

namespace platform {

// Marks an on-screen control made for fingers (a stick, action buttons, pedals): while the player plays
// with a gamepad it and everything below it is neither drawn nor hit, and it comes back with the next touch.
// The objects stay active, so whatever the game shows or hides on them (a "Get in" button near a car) still
// holds when they come back.
class TouchOnly : public Component {};

}  // namespace platform
