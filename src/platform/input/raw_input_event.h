#pragma once

#include "platform/input/gamepad.h"
#include "platform/input/key.h"
#include "platform/math/types.h"

namespace platform {

// What a backend reports between two frames, in arrival order. The Input service turns these into touch
// phases, key states and the pad's state, so every backend gets the same rules; a recording of these events
// is a recording of everything the player did.
struct RawInputEvent {
    enum class Type {
        FingerDown,
        FingerMove,
        FingerUp,
        FingerCancel,
        KeyDown,
        KeyUp,
        PadConnected,
        PadDisconnected,
        PadButtonDown,
        PadButtonUp,
        PadAxisMoved
    };
    Type type = Type::FingerDown;
    int fingerId = 0;
    Vector2 position{0, 0};  // pixels, bottom-left origin
    Key key = Key::Space;
    PadButton padButton = PadButton::A;
    PadAxis padAxis = PadAxis::LeftX;
    float value = 0;  // the axis's new value
};

}  // namespace platform
