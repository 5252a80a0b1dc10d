#pragma once

#include "platform/math/types.h"

#include <array>
#include <optional>
#include <string_view>

namespace platform {

struct RawInputEvent;

// The buttons of a pad as laid out on the common controller: A at the bottom of the face buttons, B on the
// right, X on the left, Y on top. The triggers are buttons too, pressed past half way, so "held" and
// "pressed this frame" read the same for every control the game binds.
enum class PadButton {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    LeftTrigger,
    RightTrigger,
    Count
};

// Sticks are -1..1 with up and right positive (the on-screen stick's convention); triggers 0..1.
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

constexpr int kPadButtonCount = static_cast<int>(PadButton::Count);
constexpr int kPadAxisCount = static_cast<int>(PadAxis::Count);

// Names as scripts write them: "A", "B", "X", "Y", "Back", "Start", "LS", "RS", "LB", "RB", "Up", "Down",
// "Left", "Right", "LT", "RT".
std::optional<PadButton> PadButtonFromName(std::string_view name);
std::string_view PadButtonName(PadButton button);

// One pad's state as of this frame, fed by the Input service from the backend's events. Only one pad plays
// at a time; the backend decides which.
class Gamepad {
  public:
    // Below this a stick reads 0: a resting stick is never quite centred.
    static constexpr float kStickDeadZone = 0.2f;
    // A trigger reads as pressed past this and let go again below kTriggerRelease, so a finger resting
    // near the threshold does not chatter.
    static constexpr float kTriggerPress = 0.5f;
    static constexpr float kTriggerRelease = 0.3f;
    // Past this a stick counts as the player using the pad (not a drifting stick).
    static constexpr float kUseThreshold = 0.5f;

    bool connected() const { return connected_; }
    bool GetButton(PadButton b) const { return held_[Index(b)]; }
    bool GetButtonDown(PadButton b) const { return down_[Index(b)]; }
    bool GetButtonUp(PadButton b) const { return up_[Index(b)]; }
    // The raw value, as the backend reported it.
    float axis(PadAxis a) const { return axes_[static_cast<size_t>(a)]; }
    // With the dead zone taken out and the rest stretched back to 0..1, length at most 1.
    Vector2 leftStick() const { return Stick(PadAxis::LeftX, PadAxis::LeftY); }
    Vector2 rightStick() const { return Stick(PadAxis::RightX, PadAxis::RightY); }
    float leftTrigger() const { return axis(PadAxis::LeftTrigger); }
    float rightTrigger() const { return axis(PadAxis::RightTrigger); }

    // The Input service's side: a new frame clears the pressed and released marks; Apply takes one pad
    // event and says whether it was the player reaching for the pad (a press, a stick pushed well over).
    void BeginFrame();
    bool Apply(const RawInputEvent& e);

  private:
    static size_t Index(PadButton b) { return static_cast<size_t>(b); }
    Vector2 Stick(PadAxis x, PadAxis y) const;
    void Press(PadButton b, bool down);
    // Lets go of everything: a pad pulled out mid-press leaves nothing held.
    void ReleaseAll();

    bool connected_ = false;
    std::array<bool, kPadButtonCount> held_{};
    std::array<bool, kPadButtonCount> down_{};
    std::array<bool, kPadButtonCount> up_{};
    std::array<float, kPadAxisCount> axes_{};
};

}  // namespace platform
