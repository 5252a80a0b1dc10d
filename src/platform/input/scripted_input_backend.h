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
    // The pad plugged in or pulled out (hot-plugging).
    void ConnectPad(bool connected);
    bool padConnected() const { return padConnected_; }
    // Like PressKey: down in the next frame, up in the frame after. A trigger is pushed fully and let go.
    void PressPadButton(PadButton button);
    void HoldPadButton(PadButton button, bool down);
    void MovePadAxis(PadAxis axis, float value);

    // One scenario line: {"touch": {"id":0,"phase":"began","x":1500,"y":500}}, {"stick": [h, v]},
    // {"key": "Space"}, {"hold": "Mouse2", "down": true}, {"tilt": 0.5}, and the pad's (see ApplyPad).
    // Returns an empty string when
    // applied, else what was wrong with the command (nothing is queued then).
    std::string Apply(const nlohmann::json& command);
    // True when the command is one of the above (whether or not it is well formed).
    static bool Handles(const nlohmann::json& command);

    // Rumble asked of the scripted pad is written down, so tests and scenario scripts can read what the
    // game asked for (TakeRumbles: since the last call); refused while no pad is plugged in.
    bool Rumble(const RumbleRequest& request) override;
    std::vector<RumbleRequest> TakeRumbles();

    void Drain(std::vector<RawInputEvent>& out) override;
    std::optional<Vector2> stickOverride() const override { return stick_; }
    std::optional<float> tilt() const override { return tilt_; }

  private:
    // {"pad": "connect"} and {"pad": "disconnect"}; {"pad": {...}} with any of "press": "A" (or a list of
    // names), "hold": "RT" with "down": true|false, "left": [x, y] and "right": [x, y] (sticks, up
    // positive), "lt" and "rt" (triggers 0..1). Input to a pad that is not plugged in is refused.
    std::string ApplyPad(const nlohmann::json& pad);
    std::string ApplyPadObject(const nlohmann::json& pad);
    // A button going down or up; for a trigger, its axis pushed fully or let go.
    static RawInputEvent PadEvent(PadButton button, bool down);

    std::vector<RawInputEvent> queued_;
    std::vector<Key> pressed_;  // queued presses: released one frame after they land
    std::vector<Key> releaseAtNextDrain_;
    std::vector<PadButton> padPressed_;
    std::vector<PadButton> padReleaseAtNextDrain_;
    bool padConnected_ = false;
    std::vector<RumbleRequest> rumbles_;
    std::optional<Vector2> stick_;
    std::optional<float> tilt_;
};

}  // namespace platform
