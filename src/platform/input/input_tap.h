#pragma once

#include "platform/input/raw_input_event.h"
#include "platform/math/types.h"

#include <optional>
#include <span>

namespace platform {

// Sees what the Input service read from its backend at each sampling, before the phase rules turn it into
// touches and keys: everything a recording needs to feed the same frame back later.
class InputTap {
  public:
    virtual ~InputTap() = default;
    // `drained`: the events the backend gave this sampling, oldest first (not those held over from the last
    // frame, which were seen then). `stickOverride` and `tilt` as the backend answered them.
    virtual void Sampled(std::span<const RawInputEvent> drained, std::optional<Vector2> stickOverride,
                         std::optional<float> tilt) = 0;
};

}  // namespace platform
