#pragma once

#include "platform/input/key.h"
#include "platform/math/types.h"

namespace platform {

// What a backend reports between two frames, in arrival order. The Input service turns these into touch
// phases and key states, so every backend gets the same phase rules.
struct RawInputEvent {
    enum class Type { FingerDown, FingerMove, FingerUp, FingerCancel, KeyDown, KeyUp };
    Type type = Type::FingerDown;
    int fingerId = 0;
    Vector2 position{0, 0};  // pixels, bottom-left origin
    Key key = Key::Space;
};

}  // namespace platform
