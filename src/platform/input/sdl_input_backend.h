#pragma once

#include "platform/input/input_backend.h"

#include <cstdint>
#include <utility>
#include <vector>

union SDL_Event;

namespace platform {

// Input from the SDL window. The window loop passes every event to HandleEvent; the Input service drains
// them once per frame. The left mouse button is finger 0 (so a desktop plays like a phone: drags look,
// presses hit buttons); real touch screens give fingers 1, 2, ... Mouse buttons and keys are keys.
// The only file that includes SDL, so the rest of input builds and tests without it.
//
// Pads come through SDL's game-controller API, so every pad SDL knows reads with the same layout. Pads are
// plugged in and out while the game runs: the first one plugged in plays; when it goes, the next one still
// plugged in takes over.
//
// Tilt comes from the device's accelerometer through SDL's sensor API where there is one (phones, some
// tablets and convertibles); a desktop has none and its keys steer instead.
class SdlInputBackend final : public InputBackend {
  public:
    // Degrees the device is turned, like a wheel, for full steering.
    static constexpr float kFullTilt = 30;

    SdlInputBackend();
    ~SdlInputBackend() override;
    SdlInputBackend(const SdlInputBackend&) = delete;
    SdlInputBackend& operator=(const SdlInputBackend&) = delete;

    // Window size in the units SDL reports mouse positions in (pixels here); y is flipped with it.
    void SetWindowSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    // True when the event was an input event this backend took.
    bool HandleEvent(const SDL_Event& event);
    void Drain(std::vector<RawInputEvent>& out) override;
    std::optional<float> tilt() const override;
    // Through SDL's game-controller rumble on the pad that plays. A pad that cannot rumble is said once in
    // the log and asked no more.
    bool Rumble(const RumbleRequest& request) override;

  private:
    void Push(RawInputEvent::Type type, int finger, float x, float yDown);
    void PushKey(RawInputEvent::Type type, Key key);
    int FingerFor(int64_t sdlFinger, bool create);
    void ReleaseFinger(int64_t sdlFinger);
    void PadAdded(int deviceIndex);
    void PadRemoved(int32_t instanceId);
    // The pad that plays: its instance id, or -1 when none is.
    void Activate(int32_t instanceId);
    void PushPad(RawInputEvent::Type type);
    void PushPadButton(bool down, PadButton button);
    void PushPadAxis(PadAxis axis, float value);
    // Lets go of every button and stick of the playing pad (the window lost focus and will not hear the
    // releases).
    void ReleasePad();

    std::vector<RawInputEvent> queued_;
    std::vector<std::pair<int64_t, int>> fingers_;  // SDL finger id -> our finger id
    void* sensor_ = nullptr;                        // SDL_Sensor, opened when the device has an accelerometer
    std::vector<std::pair<int32_t, void*>> pads_;   // open SDL_GameControllers by instance id, oldest first
    int32_t activePad_ = -1;
    int32_t cannotRumble_ = -1;  // the pad that answered it cannot rumble
    float tilt_ = 0;
    bool mouseDown_ = false;
    int width_ = 1920;
    int height_ = 1080;
};

}  // namespace platform
