#pragma once

#include "platform/math/types.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger as the game sees it this frame. Positions are pixels, bottom-left origin.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position{0, 0};
    Vector2 deltaPosition{0, 0};  // movement since the previous frame
};

}  // namespace platform
