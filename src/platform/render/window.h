#pragma once

#include "platform/render/display_mode.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace platform {

struct WindowOptions {
    std::string title = "Gridlock";
    int width = 1280;  // pixels: the window, or the screen mode in Fullscreen; ignored when Borderless
    int height = 720;
    WindowMode mode = WindowMode::Windowed;
    bool hidden = false;  // offscreen rendering (headless screenshots)
    bool vsync = true;
};

// The SDL2 window with its OpenGL 3.3 core context. Window events are turned into the engine's screen size
// and pause notifications by the GameLoop; every SDL event is also handed to the listeners (the input
// backend attaches here).
class Window {
  public:
    // nullptr with `error` set when there is no display or no GL 3.3 core context.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    struct Changes {
        bool closeRequested = false;
        bool resized = false;
        bool pauseChanged = false;
        bool paused = false;  // focus lost or minimised
    };
    // Pumps SDL's queue; tells what changed since the last call.
    Changes PollEvents();
    void Swap();
    // Changes the window to `mode` (the frame-rate cap is the loop's business). vsyncOn() says afterwards
    // whether the driver took the vsync asked for.
    void Apply(const DisplayMode& mode);

    using Listener = std::function<void(const SDL_Event&)>;
    void AddEventListener(Listener listener) { listeners_.push_back(std::move(listener)); }

    // Pixels of the GL drawable (differs from the window size on high-density screens).
    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }
    bool vsyncOn() const { return vsync_; }
    // The size of the screen the window is on, in pixels (0 x 0 when SDL cannot tell).
    void DesktopSize(int& width, int& height) const;
    bool minimised() const { return minimised_; }

  private:
    Window() = default;
    void ReadDrawableSize();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    bool vsync_ = false;
    bool focused_ = true;
    bool minimised_ = false;
    bool paused_ = false;
    std::vector<Listener> listeners_;
};

}  // namespace platform
