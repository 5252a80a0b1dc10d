/*
 * Stands in for a real device by queueing events that tests or JSON commands ask for until Drain
 * hands them over. Apply checks a command and then calls the same public methods a test would call
 * directly. Presses are also noted in a second list, from which the following Drain makes the
 * matching release. Stick and tilt are not events: they are kept as values that stay in force
 * until changed.
 */
#include "platform/input/scripted_input_backend.h"

#include "platform/scene/json_number.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

std::optional<TouchPhase> PhaseFromName(const std::string& name) {
    if (name == "began") return TouchPhase::Began;
    if (name == "moved") return TouchPhase::Moved;
    if (name == "stationary") return TouchPhase::Stationary;
    if (name == "ended") return TouchPhase::Ended;
    if (name == "canceled" || name == "cancelled") return TouchPhase::Canceled;
    return std::nullopt;
}

// The contains test has to come first: operator[] on a const object must not be given a key that
// is absent.
bool IsNumber(const nlohmann::json& j, const char* key) {
    return j.contains(key) && j[key].is_number();
}

}  // namespace

void ScriptedInputBackend::Touch(int fingerId, TouchPhase phase, Vector2 position) {
    RawInputEvent e;
    e.fingerId = fingerId;
    e.position = position;
    switch (phase) {
        case TouchPhase::Began:
            e.type = RawInputEvent::Type::FingerDown;
            break;
        case TouchPhase::Moved:
            e.type = RawInputEvent::Type::FingerMove;
            break;
        case TouchPhase::Stationary:
            return;
        case TouchPhase::Ended:
            e.type = RawInputEvent::Type::FingerUp;
            break;
        case TouchPhase::Canceled:
            e.type = RawInputEvent::Type::FingerCancel;
            break;
    }
    queued_.push_back(e);
}

// Only the down event is queued; noting the key in pressed_ is what makes Drain produce the
// release later. HoldKey leaves that list alone, so its key stays down until a matching call with
// false.
void ScriptedInputBackend::PressKey(Key key) {
    RawInputEvent e;
    e.type = RawInputEvent::Type::KeyDown;
    e.key = key;
    queued_.push_back(e);
    pressed_.push_back(key);
}

void ScriptedInputBackend::HoldKey(Key key, bool down) {
    RawInputEvent e;
    e.type = down ? RawInputEvent::Type::KeyDown : RawInputEvent::Type::KeyUp;
    e.key = key;
    queued_.push_back(e);
}

// (0, 0) removes the override instead of holding the stick centred. Other values are clamped per
// axis, so (2, 0.5) becomes (1, 0.5).
void ScriptedInputBackend::SetStick(Vector2 value) {
    if (value == Vector2(0, 0)) {
        stick_.reset();
    } else {
        stick_ = glm::clamp(value, Vector2(-1, -1), Vector2(1, 1));
    }
}

void ScriptedInputBackend::SetTilt(float value) {
    // The finite test is needed because clamp would let NaN through. Infinity also becomes 0, not
    // 1.
    tilt_ = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

bool ScriptedInputBackend::Handles(const nlohmann::json& command) {
    return command.is_object() &&
           (command.contains("touch") || command.contains("stick") || command.contains("key") ||
            command.contains("hold") || command.contains("tilt") || command.contains("pad"));
}

// Carries out one action per command; when several are present the first match wins, in the order
// touch, stick, pad, tilt, hold, key. Expects a command that Handles accepts, because the last
// branch reads "key" without testing that it is there.
std::string ScriptedInputBackend::Apply(const nlohmann::json& command) {
    if (!command.is_object()) return "an input command must be an object";
    if (command.contains("touch")) {
        const auto& t = command["touch"];
        if (!t.is_object()) return "touch: expected an object {\"id\", \"phase\", \"x\", \"y\"}";
        // The upper bound is the int32_t maximum, so the cast to int further down loses nothing.
        const auto id = t.contains("id") ? JsonWholeNumber(t["id"], 0, std::numeric_limits<int32_t>::max())
                                         : std::nullopt;
        if (!id) return "touch.id: expected a finger number 0..2147483647";
        if (!t.contains("phase") || !t["phase"].is_string())
            return "touch.phase: expected began, moved, stationary, ended or canceled";
        auto phase = PhaseFromName(t["phase"].get<std::string>());
        if (!phase) return "touch.phase: unknown phase \"" + t["phase"].get<std::string>() + "\"";
        const auto x = IsNumber(t, "x") ? JsonFloat(t["x"]) : std::nullopt;
        const auto y = IsNumber(t, "y") ? JsonFloat(t["y"]) : std::nullopt;
        if (!x || !y) return "touch.x, touch.y: expected pixel numbers";
        Touch(static_cast<int>(*id), *phase, Vector2(*x, *y));
        return {};
    }
    if (command.contains("stick")) {
        const auto& s = command["stick"];
        if (!s.is_array() || s.size() != 2 || !JsonFloat(s[0]) || !JsonFloat(s[1]))
            return "stick: expected [horizontal, vertical] in -1..1";
        SetStick(Vector2(*JsonFloat(s[0]), *JsonFloat(s[1])));
        return {};
    }
    if (command.contains("pad")) return ApplyPad(command["pad"]);
    if (command.contains("tilt")) {
        if (!command["tilt"].is_number()) return "tilt: expected a number in -1..1";
        SetTilt(command["tilt"].get<float>());
        return {};
    }
    const bool hold = command.contains("hold");
    const auto& k = hold ? command["hold"] : command["key"];
    if (!k.is_string()) return std::string(hold ? "hold" : "key") + ": expected a key name";
    auto key = KeyFromName(k.get<std::string>());
    if (!key) return "unknown key \"" + k.get<std::string>() + "\"";
    if (!hold) {
        PressKey(*key);
        return {};
    }
    if (!command.contains("down") || !command["down"].is_boolean())
        return "hold: expected \"down\": true|false";
    HoldKey(*key, command["down"].get<bool>());
    return {};
}

// padConnected_ changes as soon as ConnectPad is called, before the event is drained, while
// Input::Rumble tests the pad state of its last sampling. A request through Input has to pass
// both.
bool ScriptedInputBackend::Rumble(const RumbleRequest& request) {
    if (!padConnected_) return false;
    rumbles_.push_back(request);
    return true;
}

std::vector<RumbleRequest> ScriptedInputBackend::TakeRumbles() {
    std::vector<RumbleRequest> out;
    out.swap(rumbles_);
    return out;
}

// After PressKey(Key::Space), the first Drain emits the down event and moves Space to
// releaseAtNextDrain_; the second emits the up. Releases go ahead of queued_, so pressing Space
// again between the two gives up then down, and the second press still registers as a new one.
void ScriptedInputBackend::Drain(std::vector<RawInputEvent>& out) {
    // Keys pressed for the previous frame are let go first, so a press spans exactly one sampled frame.
    for (Key key : releaseAtNextDrain_) {
        RawInputEvent up;
        up.type = RawInputEvent::Type::KeyUp;
        up.key = key;
        out.push_back(up);
    }
    // The swap moves this frame's presses into the release list; what lands in pressed_ are the
    // keys just released, hence the clear.
    releaseAtNextDrain_.swap(pressed_);
    pressed_.clear();
    for (PadButton button : padReleaseAtNextDrain_) out.push_back(PadEvent(button, false));
    padReleaseAtNextDrain_.swap(padPressed_);
    padPressed_.clear();
    out.insert(out.end(), queued_.begin(), queued_.end());
    queued_.clear();
}

}  // namespace platform
