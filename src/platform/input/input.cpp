/*
 * Turns a backend's raw events into one snapshot per frame of touches, keys, pad, stick and tilt.
 * In the Input phase, Sample drains the backend, shows the tap the fresh events, ages the last
 * frame's state and then applies events in arrival order. Finger events that would hide a phase
 * from readers wait in carried_ and lead the next sampling. The getters read what the last Sample
 * left.
 */
#include "platform/input/input.h"

#include "platform/input/input_tap.h"
#include "platform/input/scripted_input_backend.h"

#include <algorithm>

namespace platform {

Input::Input(Engine&) {
    auto scripted = std::make_unique<ScriptedInputBackend>();
    scripted_ = scripted.get();
    backend_ = std::move(scripted);
}

Input::~Input() = default;

void Input::SetBackend(std::unique_ptr<InputBackend> backend) {
    // Has to run before the move below, which leaves backend null. For any other kind of backend
    // the cast gives nullptr, so scripted_ never keeps pointing at the replaced one.
    scripted_ = dynamic_cast<ScriptedInputBackend*>(backend.get());
    backend_ = std::move(backend);
}

void Input::RunPhase(FramePhase phase, double) {
    if (phase == FramePhase::Input) Sample();
}

const Touch* Input::FindTouch(int fingerId) const {
    for (const auto& t : touches_) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

bool Input::Rumble(RumbleRequest request) {
    if (!pad_.connected()) return false;
    request.low = std::clamp(request.low, 0.0f, 1.0f);
    request.high = std::clamp(request.high, 0.0f, 1.0f);
    request.seconds = std::clamp(request.seconds, 0.0f, kMaxRumbleSeconds);
    return backend_->Rumble(request);
}

Touch* Input::Find(int fingerId) {
    for (auto& t : touches_) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

void Input::Sample() {
    // After the clear, the swap puts the held-over events at the front of events_ and leaves
    // carried_ empty for this frame.
    events_.clear();
    events_.swap(carried_);
    const size_t heldOver = events_.size();
    backend_->Drain(events_);
    const auto override = backend_->stickOverride();
    const auto tilt = backend_->tilt();
    if (tap_) tap_->Sampled(std::span(events_).subspan(heldOver), override, tilt);

    // Done before new events are applied, so a waiting FingerDown with the same id finds no old
    // touch and starts a fresh one.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // Began becomes Stationary here, which lets a FingerUp held over from the last frame pass in
    // ApplyFinger.
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2(0, 0);
    }
    down_.fill(false);
    up_.fill(false);
    pad_.BeginFrame();
    deferredFingers_.clear();

    using T = RawInputEvent::Type;
    for (const auto& e : events_) {
        if (e.type == T::KeyDown || e.type == T::KeyUp) {
            ApplyKey(e);
            continue;
        }
        if (IsPadEvent(e.type)) {
            if (pad_.Apply(e)) padInUse_ = true;
            if (e.type == T::PadDisconnected) padInUse_ = false;
            continue;
        }
        if (e.type == T::FingerDown) padInUse_ = false;
        // Once one event of a finger waits, the later ones wait behind it to keep their order.
        const bool waiting =
            std::find(deferredFingers_.begin(), deferredFingers_.end(), e.fingerId) != deferredFingers_.end();
        // Down, up, down of one finger in a single drain takes three frames: Began first, with the
        // other two waiting; then Ended, with the second down waiting; then Began again.
        if (waiting || !ApplyFinger(e)) {
            carried_.push_back(e);
            if (!waiting) deferredFingers_.push_back(e.fingerId);
        }
    }
    // Opposite keys cancel to (0, 0), which counts as no keys and lets the pad through. An
    // override of (0, 0) would still win, as only its presence is tested.
    const Vector2 keys = KeyStick();
    stick_ = override                ? *override
             : keys != Vector2(0, 0) ? keys
             : pad_.connected()      ? pad_.leftStick()
                                     : Vector2(0, 0);
    hasTilt_ = tilt.has_value();
    tilt_ = tilt ? *tilt : 0;
}

bool Input::IsPadEvent(RawInputEvent::Type type) {
    using T = RawInputEvent::Type;
    return type == T::PadConnected || type == T::PadDisconnected || type == T::PadButtonDown ||
           type == T::PadButtonUp || type == T::PadAxisMoved;
}

bool Input::ApplyFinger(const RawInputEvent& e) {
    Touch* t = Find(e.fingerId);
    const bool lifted = t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled);
    switch (e.type) {
        case RawInputEvent::Type::FingerDown:
            if (lifted) return false;
            if (!t) {
                touches_.push_back(Touch{e.fingerId, TouchPhase::Began, e.position, Vector2(0, 0)});
                return true;
            }
            [[fallthrough]];  // a second down for a finger already down is a move
        case RawInputEvent::Type::FingerMove:
            if (!t || lifted) return true;  // moves of unknown or lifted fingers mean nothing
            if (e.position != t->position) {
                // Steps add up within a frame: moving x from 100 to 110 to 105 gives 10 - 5 = 5.
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            }
            return true;
        case RawInputEvent::Type::FingerUp:
        case RawInputEvent::Type::FingerCancel:
            if (!t || lifted) return true;
            if (t->phase == TouchPhase::Began) return false;  // let Began be seen for a frame first
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            t->phase = e.type == RawInputEvent::Type::FingerUp ? TouchPhase::Ended : TouchPhase::Canceled;
            return true;
        default:
            return true;
    }
}

void Input::ApplyKey(const RawInputEvent& e) {
    const size_t i = Index(e.key);
    if (i >= held_.size()) return;
    if (e.type == RawInputEvent::Type::KeyDown) {
        // Edges are set only on a change, so a repeated KeyDown gives none. Down and up in one
        // drain leave both down_ and up_ true, with held_ false.
        if (!held_[i]) down_[i] = true;
        held_[i] = true;
    } else {
        if (held_[i]) up_[i] = true;
        held_[i] = false;
    }
}

Vector2 Input::KeyStick() const {
    auto axis = [this](Key plusA, Key plusB, Key minusA, Key minusB) {
        float v = 0;
        if (GetKey(plusA) || GetKey(plusB)) v += 1;
        if (GetKey(minusA) || GetKey(minusB)) v -= 1;
        return v;
    };
    Vector2 v(axis(Key::D, Key::RightArrow, Key::A, Key::LeftArrow),
              axis(Key::W, Key::UpArrow, Key::S, Key::DownArrow));
    const float length = glm::length(v);
    // W and D give (1, 1), length about 1.41, scaled to about (0.71, 0.71). Zero skips the
    // division.
    return length > 1 ? v / length : v;
}

}  // namespace platform
