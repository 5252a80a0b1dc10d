#pragma once

#include "platform/render/display_mode.h"
#include "platform/scene/engine_service.h"

#include <optional>

namespace platform {

class Engine;

// The window's mode, size, frame-rate cap and vsync as the game sees them: engine.Service<DisplaySettings>().
// The game asks for a change here (the settings panel); the window loop takes it before the next frame and
// says what the window really does (a driver may refuse vsync, a borderless window takes the desktop's size).
// Without a window (headless runs, scripts) a change is taken as asked, so the settings behave the same.
class DisplaySettings : public EngineService {
  public:
    explicit DisplaySettings(Engine&) {}

    const DisplayMode& current() const { return current_; }
    // What the next frame will show: the change asked for and not yet taken, else the current mode.
    const DisplayMode& wanted() const { return pending_ ? *pending_ : current_; }
    // False until the run's start mode was set (by the executable, or by the first settings page to need it).
    bool configured() const { return configured_; }
    void Configure(const DisplayMode& mode);

    // A change the window takes before the next frame (at once where there is no window).
    void Request(const DisplayMode& mode);
    // The window loop's side: the change asked for since the last call, if any.
    std::optional<DisplayMode> TakeRequest();
    // The window took the change (vsync stays as asked here; Window::vsyncOn says what the driver did).
    void Applied(const DisplayMode& mode) { current_ = mode; }
    // A window loop takes the requests from now on; `desktopWidth` x `desktopHeight` is the screen it is on.
    void AttachWindow(int desktopWidth, int desktopHeight);
    // The screen's size in pixels; 0 x 0 where there is no window (nothing to fit into).
    int desktopWidth() const { return desktopWidth_; }
    int desktopHeight() const { return desktopHeight_; }

  private:
    DisplayMode current_;
    std::optional<DisplayMode> pending_;
    bool configured_ = false;
    bool windowAttached_ = false;
    int desktopWidth_ = 0, desktopHeight_ = 0;
};

}  // namespace platform
