#pragma once

#include "platform/math/types.h"

namespace platform {

// What UI elements and behaviours are told about a press. Pixels, bottom-left origin.
struct PointerEvent {
    int pointerId = 0;            // the finger id (0 is the mouse); scripted presses use kScriptedPointerId,
                                  // the pad kPadPointerId
    Vector2 position{0, 0};       // where the pointer is now
    Vector2 pressPosition{0, 0};  // where it went down
};

constexpr int kScriptedPointerId = -100;
// The pad's A pressing the focused element.
constexpr int kPadPointerId = -101;

}  // namespace platform
