/*
 * Turns raw pad events into per-frame button and axis state. Apply updates the held buttons and
 * axes and marks presses and releases; BeginFrame clears those marks, so it must run before a new
 * frame's events are applied. Triggers arrive as axes and drive their button from the axis value.
 */
#include "platform/input/gamepad.h"

#include "platform/input/raw_input_event.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Indexed by PadButton's value, so the order must match the enum.
constexpr std::array<std::string_view, kPadButtonCount> kNames = {
    "A", "B", "X", "Y", "Back", "Start", "LS", "RS", "LB", "RB", "Up", "Down", "Left", "Right", "LT", "RT"};

float Finite(float v, float lo, float hi) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f;
}

}  // namespace

std::optional<PadButton> PadButtonFromName(std::string_view name) {
    for (int i = 0; i < kPadButtonCount; ++i) {
        if (kNames[static_cast<size_t>(i)] == name) return static_cast<PadButton>(i);
    }
    return std::nullopt;
}

std::string_view PadButtonName(PadButton button) {
    const int i = static_cast<int>(button);
    return i >= 0 && i < kPadButtonCount ? kNames[static_cast<size_t>(i)] : std::string_view("?");
}

void Gamepad::BeginFrame() {
    down_.fill(false);
    up_.fill(false);
}

void Gamepad::Press(PadButton b, bool down) {
    const size_t i = Index(b);
    // Only a change sets a mark, so a repeated press is not a new one. A press and release within
    // one frame leave both marks set.
    if (down && !held_[i]) down_[i] = true;
    if (!down && held_[i]) up_[i] = true;
    held_[i] = down;
}

void Gamepad::ReleaseAll() {
    // Goes through Press so that buttons held until now also get their released mark.
    for (int i = 0; i < kPadButtonCount; ++i) Press(static_cast<PadButton>(i), false);
    axes_.fill(0);
}

bool Gamepad::Apply(const RawInputEvent& e) {
    using T = RawInputEvent::Type;
    switch (e.type) {
        case T::PadConnected:
            ReleaseAll();
            connected_ = true;
            return false;
        case T::PadDisconnected:
            ReleaseAll();
            connected_ = false;
            return false;
        default:
            break;
    }
    // Events of a pad that is not there (a late event after the pull) mean nothing.
    if (!connected_) return false;
    switch (e.type) {
        case T::PadButtonDown:
        case T::PadButtonUp:
            if (e.padButton == PadButton::LeftTrigger || e.padButton == PadButton::RightTrigger ||
                static_cast<int>(e.padButton) >= kPadButtonCount)
                return false;  // the triggers are axes; their button follows the axis
            Press(e.padButton, e.type == T::PadButtonDown);
            return e.type == T::PadButtonDown;
        case T::PadAxisMoved: {
            const size_t i = static_cast<size_t>(e.padAxis);
            if (i >= axes_.size()) return false;
            const bool trigger = e.padAxis == PadAxis::LeftTrigger || e.padAxis == PadAxis::RightTrigger;
            const float v = trigger ? Finite(e.value, 0, 1) : Finite(e.value, -1, 1);
            axes_[i] = v;
            if (trigger) {
                const PadButton b =
                    e.padAxis == PadAxis::LeftTrigger ? PadButton::LeftTrigger : PadButton::RightTrigger;
                // A pull to 0.55 presses, easing to 0.4 keeps it held, and 0.25 releases it.
                if (!held_[Index(b)] && v > kTriggerPress) Press(b, true);
                if (held_[Index(b)] && v < kTriggerRelease) Press(b, false);
                return v > kTriggerPress;
            }
            return std::abs(v) > kUseThreshold;
        }
        default:
            return false;
    }
}

Vector2 Gamepad::Stick(PadAxis x, PadAxis y) const {
    const Vector2 raw(axis(x), axis(y));
    const float length = glm::length(raw);
    // This also keeps a zero length out of the division below.
    if (length <= kStickDeadZone) return Vector2(0, 0);
    // Radial: the direction is kept, and just past the dead zone reads as a gentle push, not a jump.
    const float stretched = std::min(1.0f, (length - kStickDeadZone) / (1 - kStickDeadZone));
    // A stick at (0.6, 0) gives (0.6 - 0.2) / 0.8 = 0.5, so (0.5, 0). A corner at (1, 1) is longer
    // than 1 and is cut to length 1.
    return raw / length * stretched;
}

}  // namespace platform
