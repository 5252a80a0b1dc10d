#pragma once

#include "platform/render/display_mode.h"

#include <string>

namespace game {

// The player's window: mode (windowed, borderless or fullscreen), resolution, frame-rate cap and vsync, kept
// under keys of their own. The executable reads them before it opens the window; the settings panel's DISPLAY
// page changes them one at a time, and each change is saved alone, so a run started with `--windowed` or
// `--size` (which hold for that run only) never writes its command line over the player's choice.
struct WindowSettings {
    static constexpr int kMinSize = 320;  // pixels: below this the play screen's controls overlap
    static constexpr int kMaxSize = 16384;
    static constexpr int kMaxFrameRateCap = 1000;

    // The saved settings; a stored value that is of the wrong type or out of its range is logged and
    // replaced by its default alone, so one damaged key never costs the others.
    static platform::DisplayMode Load();
    static void SaveMode(platform::WindowMode mode);
    static void SaveResolution(int width, int height);
    static void SaveFrameRateCap(int cap);
    static void SaveVSync(bool on);

    // The DISPLAY page's steps: the next choice after the current one, round again after the last. A
    // resolution or cap between the steps (from the command line, or an older save) goes to the step above.
    // Resolutions larger than the desktop (`maxWidth` x `maxHeight`, 0 x 0 when unknown) are passed over: a
    // window or a screen mode bigger than the screen shows only part of the game.
    static platform::WindowMode NextMode(platform::WindowMode mode);
    static void NextResolution(int& width, int& height, int maxWidth = 0, int maxHeight = 0);
    static int NextFrameRateCap(int cap);

    static std::string ModeName(platform::WindowMode mode);    // "WINDOWED", "BORDERLESS", "FULLSCREEN"
    static std::string ResolutionName(int width, int height);  // "1920 x 1080"
    static std::string FrameRateCapName(int cap);              // "OFF", "60 FPS"
};

}  // namespace game
