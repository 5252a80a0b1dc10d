#pragma once

namespace platform {

// Told of everything that drives the engine from outside: each frame with its real time, and the screen
// and application-pause changes made between frames. A replay recorder is one; it sees a run the same way
// whether a window, a headless loop or a script drives it.
class FrameObserver {
  public:
    virtual ~FrameObserver() = default;
    virtual void BeforeFrame(double realDt) = 0;
    // After the frame's last phase and the preferences' commit.
    virtual void AfterFrame() = 0;
    // Only real changes are reported (the same size again is none).
    virtual void ScreenSizeChanged(int width, int height) = 0;
    virtual void ApplicationPauseChanged(bool paused) = 0;
};

}  // namespace platform
