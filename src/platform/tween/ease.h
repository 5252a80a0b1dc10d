#pragma once

#include "platform/scene/field_type.h"

#include <string_view>

namespace platform {

// Easing curves: f(0) = 0 and f(1) = 1; back and elastic curves leave 0..1 on the way.
// Step jumps to the end value at the tween's first step, so a panel "tweened" with it snaps at once.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    OutBounce,
    Step
};

template <>
struct EnumNames<Ease> {
    static constexpr std::string_view names[] = {
        "linear",     "inQuad",     "outQuad",      "inOutQuad", "inCubic", "outCubic",
        "inOutCubic", "inSine",     "outSine",      "inOutSine", "inBack",  "outBack",
        "inElastic",  "outElastic", "inOutElastic", "outBounce", "step"};
};

// `t` is the elapsed fraction, 0..1.
float Evaluate(Ease ease, float t);

}  // namespace platform
