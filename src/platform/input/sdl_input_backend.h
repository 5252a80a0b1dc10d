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
class SdlInputBackend final : public InputBackend {
  public:
    // Window size in the units SDL reports mouse positions in (pixels here); y is flipped with it.
    void SetWindowSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    // True when the event was an input event this backend took.
    bool HandleEvent(const SDL_Event& event);
    void Drain(std::vector<RawInputEvent>& out) override;

  private:
    void Push(RawInputEvent::Type type, int finger, float x, float yDown);
    void PushKey(RawInputEvent::Type type, Key key);
    int FingerFor(int64_t sdlFinger, bool create);
    void ReleaseFinger(int64_t sdlFinger);

    std::vector<RawInputEvent> queued_;
    std::vector<std::pair<int64_t, int>> fingers_;  // SDL finger id -> our finger id
    bool mouseDown_ = false;
    int width_ = 1920;
    int height_ = 1080;
};

}  // namespace platform
