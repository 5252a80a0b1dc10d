#pragma once

#include "platform/input/raw_input_event.h"
#include "platform/math/types.h"

#include <optional>
#include <vector>

namespace platform {

// Where input comes from: the window's events or a script. Drained once per frame by the Input service.
class InputBackend {
  public:
    virtual ~InputBackend() = default;
    // Appends the events that arrived since the last call, oldest first.
    virtual void Drain(std::vector<RawInputEvent>& out) = 0;
    // A thumbstick value set directly (scripts); none: the keys decide.
    virtual std::optional<Vector2> stickOverride() const { return std::nullopt; }
    // The device's sideways tilt, -1 (full left) .. 1 (full right); none without a tilt sensor.
    virtual std::optional<float> tilt() const { return std::nullopt; }
};

}  // namespace platform
