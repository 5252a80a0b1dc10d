#pragma once

#include "platform/input/gamepad.h"
#include "platform/input/input_backend.h"
#include "platform/input/key.h"
#include "platform/input/touch.h"
#include "platform/scene/engine_service.h"

#include <array>
#include <memory>
#include <vector>

namespace platform {

class Engine;
class InputTap;
class ScriptedInputBackend;

// Touches, keys and mouse buttons as of this frame, sampled once per frame in FramePhase::Input:
// engine.Service<Input>().
//
// Phase rules: a touch reads Began in the frame it went down, Moved when it moved since the last frame,
// Stationary otherwise, and Ended/Canceled once, in the frame it was lifted; it is gone the frame after.
// A touch that goes down and up between two frames still reads Began first and Ended in the next frame.
// Touches keep the order in which they went down.
//
// The pad: one at a time (the backend picks it), its buttons and sticks as of this frame. The player is
// "using the pad" from a press or a stick pushed well over until the next finger goes down or the pad is
// pulled out; the on-screen touch controls hide meanwhile. The pad's left stick also drives the thumbstick
// when neither the keys nor a script do.
//
// The backend starts as a ScriptedInputBackend (headless runs and tests); the window swaps in the SDL one.
class Input final : public EngineService {
  public:
    explicit Input(Engine& engine);
    ~Input() override;

    void RunPhase(FramePhase phase, double dt) override;
    // Reads the backend now (RunPhase does this in the Input phase).
    void Sample();

    void SetBackend(std::unique_ptr<InputBackend> backend);
    InputBackend& backend() { return *backend_; }
    // The scripted backend when that is the one in use, else nullptr.
    ScriptedInputBackend* scripted() { return scripted_; }
    // One listener to what each sampling reads from the backend (a replay recorder), or nullptr.
    void SetTap(InputTap* tap) { tap_ = tap; }

    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
    const std::vector<Touch>& touches() const { return touches_; }
    // The touch with this finger id this frame, or nullptr.
    const Touch* FindTouch(int fingerId) const;

    bool GetKey(Key key) const { return held_[Index(key)]; }
    bool GetKeyDown(Key key) const { return down_[Index(key)]; }
    bool GetKeyUp(Key key) const { return up_[Index(key)]; }
    // 0 left, 1 right, 2 middle.
    bool GetMouseButton(int button) const { return IsMouse(button) && GetKey(MouseKey(button)); }
    bool GetMouseButtonDown(int button) const { return IsMouse(button) && GetKeyDown(MouseKey(button)); }
    bool GetMouseButtonUp(int button) const { return IsMouse(button) && GetKeyUp(MouseKey(button)); }

    const Gamepad& pad() const { return pad_; }
    bool padInUse() const { return padInUse_; }
    // Asks the playing pad to rumble (strengths clamped to 0..1, at most kMaxRumbleSeconds). False when
    // no pad is plugged in or it cannot rumble.
    bool Rumble(RumbleRequest request);
    static constexpr float kMaxRumbleSeconds = 2;

    // What the keys (WASD and arrows), a script or the pad's left stick give the on-screen thumbstick:
    // each axis in -1..1, length at most 1.
    Vector2 stick() const { return stick_; }
    // The device's sideways tilt, -1 (tilted fully left) .. 1 (fully right), 0 held level; 0 without a tilt
    // sensor (the desktop's keys steer instead).
    float tilt() const { return tilt_; }
    bool hasTiltSensor() const { return hasTilt_; }

  private:
    static size_t Index(Key key) { return static_cast<size_t>(key); }
    static bool IsMouse(int button) { return button >= 0 && button <= 2; }
    static Key MouseKey(int button) { return static_cast<Key>(static_cast<int>(Key::Mouse0) + button); }
    static bool IsPadEvent(RawInputEvent::Type type);
    Touch* Find(int fingerId);
    // False when the event has to wait for the next frame.
    bool ApplyFinger(const RawInputEvent& e);
    void ApplyKey(const RawInputEvent& e);
    Vector2 KeyStick() const;

    std::unique_ptr<InputBackend> backend_;
    ScriptedInputBackend* scripted_ = nullptr;
    InputTap* tap_ = nullptr;
    std::vector<Touch> touches_;
    std::vector<RawInputEvent> events_;
    std::vector<RawInputEvent> carried_;
    std::vector<int> deferredFingers_;
    std::array<bool, kKeyCount> held_{};
    std::array<bool, kKeyCount> down_{};
    std::array<bool, kKeyCount> up_{};
    Gamepad pad_;
    bool padInUse_ = false;
    Vector2 stick_{0, 0};
    float tilt_ = 0;
    bool hasTilt_ = false;
};

}  // namespace platform
