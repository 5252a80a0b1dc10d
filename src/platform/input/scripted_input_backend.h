#pragma once

#include "platform/input/input_backend.h"
#include "platform/input/touch.h"

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace platform {

// Input from tests and the scenario runner. Everything queued is seen by the next frame's sampling.
class ScriptedInputBackend final : public InputBackend {
  public:
    // A finger event: Began puts the finger down, Moved moves it, Ended/Canceled lifts it. Stationary queues
    // nothing (a finger that does not move reads Stationary by itself).
    void Touch(int fingerId, TouchPhase phase, Vector2 position);
    // Pressed in the next frame, released in the frame after: GetKeyDown is true for exactly one frame.
    void PressKey(Key key);
    void HoldKey(Key key, bool down);
    // Replaces what the keys give the thumbstick until set back to (0, 0).
    void SetStick(Vector2 value);
    // Stands in for the device's tilt sensor (clamped to -1..1) from now on.
    void SetTilt(float value);

    // One scenario line: {"touch": {"id":0,"phase":"began","x":1500,"y":500}}, {"stick": [h, v]},
    // {"key": "Space"}, {"hold": "Mouse2", "down": true}, {"tilt": 0.5}. Returns an empty string when
    // applied, else what was wrong with the command (nothing is queued then).
    std::string Apply(const nlohmann::json& command);
    // True when the command is one of the above (whether or not it is well formed).
    static bool Handles(const nlohmann::json& command);

    void Drain(std::vector<RawInputEvent>& out) override;
    std::optional<Vector2> stickOverride() const override { return stick_; }
    std::optional<float> tilt() const override { return tilt_; }

  private:
    std::vector<RawInputEvent> queued_;
    std::vector<Key> pressed_;  // queued presses: released one frame after they land
    std::vector<Key> releaseAtNextDrain_;
    std::optional<Vector2> stick_;
    std::optional<float> tilt_;
};

}  // namespace platform
