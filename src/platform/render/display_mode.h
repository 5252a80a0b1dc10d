#pragma once

namespace platform {

// How the game's window covers the screen.
enum class WindowMode {
    Windowed,    // a window of `width` x `height` with the desktop's borders
    Borderless,  // the whole desktop, without borders, at the desktop's resolution (no mode change)
    Fullscreen,  // the screen switched to `width` x `height` for the game alone
};

constexpr const char* WindowModeName(WindowMode mode) {
    return mode == WindowMode::Windowed     ? "windowed"
           : mode == WindowMode::Borderless ? "borderless"
                                            : "fullscreen";
}

struct DisplayMode {
    WindowMode mode = WindowMode::Borderless;
    int width = 1280;  // pixels: the window, or the screen mode in Fullscreen; Borderless takes the desktop's
    int height = 720;
    int frameRateCap = 0;  // frames per second the loop holds to at most; 0: no cap
    bool vsync = true;     // wait for the display's refresh before each new frame

    bool operator==(const DisplayMode&) const = default;
};

}  // namespace platform
