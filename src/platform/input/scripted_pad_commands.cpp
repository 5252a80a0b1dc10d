// The scripted backend's pad: hot-plugging, presses, holds and the sticks and triggers, from tests and from
// scenario lines.
#include "platform/input/scripted_input_backend.h"
#include "platform/scene/json_number.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Every button name a script may write, for the error that lists them.
std::string ButtonNames() {
    // Built from the enum range, so the error text follows the button list without a second copy
    // to maintain.
    std::string names;
    for (int i = 0; i < kPadButtonCount; ++i) {
        if (i) names += ", ";
        names += PadButtonName(static_cast<PadButton>(i));
    }
    return names;
}

// Testing the type first turns a number or object into "no button" instead of an exception from
// get.
std::optional<PadButton> ButtonOf(const nlohmann::json& j) {
    return j.is_string() ? PadButtonFromName(j.get<std::string>()) : std::nullopt;
}

}  // namespace

RawInputEvent ScriptedInputBackend::PadEvent(PadButton button, bool down) {
    RawInputEvent e;
    // Triggers travel as axis movements, not button events: LeftTrigger down is its axis at 1, up
    // is the axis at 0.
    if (button == PadButton::LeftTrigger || button == PadButton::RightTrigger) {
        e.type = RawInputEvent::Type::PadAxisMoved;
        e.padAxis = button == PadButton::LeftTrigger ? PadAxis::LeftTrigger : PadAxis::RightTrigger;
        e.value = down ? 1.0f : 0.0f;
        return e;
    }
    e.type = down ? RawInputEvent::Type::PadButtonDown : RawInputEvent::Type::PadButtonUp;
    e.padButton = button;
    return e;
}

void ScriptedInputBackend::ConnectPad(bool connected) {
    RawInputEvent e;
    e.type = connected ? RawInputEvent::Type::PadConnected : RawInputEvent::Type::PadDisconnected;
    queued_.push_back(e);
    // Set at once rather than when the event is drained, so a connect followed by a press in the
    // same frame is accepted, and the queue keeps the two in that order.
    padConnected_ = connected;
    // A press still waiting for its release belongs to the pad that went: the new one starts clean.
    padPressed_.clear();
    padReleaseAtNextDrain_.clear();
}

// The button is noted as well as queued, so Drain can build the release with PadEvent; a pressed
// trigger therefore returns to 0 by itself.
void ScriptedInputBackend::PressPadButton(PadButton button) {
    queued_.push_back(PadEvent(button, true));
    padPressed_.push_back(button);
}

void ScriptedInputBackend::HoldPadButton(PadButton button, bool down) {
    queued_.push_back(PadEvent(button, down));
}

void ScriptedInputBackend::MovePadAxis(PadAxis axis, float value) {
    RawInputEvent e;
    e.type = RawInputEvent::Type::PadAxisMoved;
    e.padAxis = axis;
    // NaN and infinities become 0, the rest position. Finite values are passed on without
    // clamping.
    e.value = std::isfinite(value) ? value : 0.0f;
    queued_.push_back(e);
}

std::string ScriptedInputBackend::ApplyPad(const nlohmann::json& pad) {
    if (pad == "connect" || pad == "disconnect") {
        ConnectPad(pad == "connect");
        return {};
    }
    if (!pad.is_object()) return "pad: expected \"connect\", \"disconnect\" or an object";
    if (!padConnected_) return "pad: no pad is plugged in (send {\"pad\": \"connect\"} first)";
    // Checked whole before anything is queued: a bad line changes nothing.
    const size_t before = queued_.size();
    // Both lengths are needed, since a press grows both lists. With "press" holding one valid and
    // one unknown name, the first is already queued when the second fails; cutting only queued_
    // would leave a release for a press that never happened.
    const size_t pressedBefore = padPressed_.size();
    std::string problem = ApplyPadObject(pad);
    if (!problem.empty()) {
        // Cutting back to the old length is a full undo because ApplyPadObject only appends.
        queued_.resize(before);
        padPressed_.resize(pressedBefore);
    }
    return problem;
}

// Queues events field by field and stops at the first problem, leaving the undo to ApplyPad. The
// JSON library iterates keys in sorted order, not as written: hold, left, lt, press, right, rt. A
// line that releases RT through "hold" and also sets "rt" to 1 therefore ends with the trigger at
// 1.
std::string ScriptedInputBackend::ApplyPadObject(const nlohmann::json& pad) {
    for (const auto& [key, value] : pad.items()) {
        if (key == "press") {
            // A single name is wrapped in a one-element array so that one loop serves both forms.
            // An empty list is accepted and queues nothing.
            const nlohmann::json names = value.is_array() ? value : nlohmann::json::array({value});
            for (const auto& name : names) {
                const auto button = ButtonOf(name);
                if (!button) return "pad.press: expected a button name (" + ButtonNames() + ")";
                PressPadButton(*button);
            }
        } else if (key == "hold") {
            const auto button = ButtonOf(value);
            if (!button) return "pad.hold: expected a button name (" + ButtonNames() + ")";
            // "down" is read here, beside its button; its own turn in the loop only checks that
            // "hold" is present.
            if (!pad.contains("down") || !pad["down"].is_boolean())
                return "pad.hold: expected \"down\": true|false";
            HoldPadButton(*button, pad["down"].get<bool>());
        } else if (key == "down") {
            if (!pad.contains("hold")) return "pad.down: goes with \"hold\"";
        } else if (key == "left" || key == "right") {
            if (!value.is_array() || value.size() != 2 || !JsonFloat(value[0]) || !JsonFloat(value[1]))
                return "pad." + key + ": expected [x, y] in -1..1";
            const bool left = key == "left";
            // A stick is sent as two axis events, x before y, with the signs unchanged.
            MovePadAxis(left ? PadAxis::LeftX : PadAxis::RightX, *JsonFloat(value[0]));
            MovePadAxis(left ? PadAxis::LeftY : PadAxis::RightY, *JsonFloat(value[1]));
        } else if (key == "lt" || key == "rt") {
            const auto v = JsonFloat(value);
            if (!v) return "pad." + key + ": expected a number in 0..1";
            MovePadAxis(key == "lt" ? PadAxis::LeftTrigger : PadAxis::RightTrigger, *v);
        } else {
            return "pad: unknown field \"" + key + "\" (press, hold, down, left, right, lt, rt)";
        }
    }
    return {};
}

}  // namespace platform
