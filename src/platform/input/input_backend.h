#pragma once

#include "platform/input/raw_input_event.h"
#include "platform/math/types.h"

#include <optional>
#include <vector>

namespace platform {

// What a pad's two rumble motors are asked to do: the heavy low-frequency motor and the light high-frequency
// one, each 0..1, for `seconds` of real time (a new request replaces the running one).
struct RumbleRequest {
    float low = 0;
    float high = 0;
    float seconds = 0;
    bool operator==(const RumbleRequest&) const = default;
};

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
    // Makes the playing pad rumble. False when no pad plays or it cannot rumble.
    virtual bool Rumble(const RumbleRequest& /*request*/) { return false; }
};

}  // namespace platform
