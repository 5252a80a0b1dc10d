#pragma once

#include <string>

namespace platform {

class Engine;
class ReplayPlayer;
class Window;

struct HeadlessRun {
    int frames = 1;
    double frameTime = 0.02;  // fixed, seconds: the same steps as tests and the scenario runner
    std::string screenshot;   // empty: none
    int screenshotFrame = 0;  // 1-based frame after which the picture is taken; 0: the last frame
};

// Drives the engine's frames: with a window at the display rate with the measured frame time (clamped so a
// stall never hands the game a huge step), or headless with a fixed frame time.
class GameLoop {
  public:
    static constexpr double kMaxFrameTime = 0.1;

    explicit GameLoop(Engine& engine) : engine_(engine) {}

    // Attaches the renderer to the window's context and runs until the window is closed. 0 on a clean quit.
    int RunWindowed(Window& window);
    // No window at all, or (with a screenshot) a hidden window rendering into an offscreen target of the
    // engine's screen size. Non-zero with `error` set when the picture cannot be made.
    int RunHeadless(const HeadlessRun& run, Window* hiddenWindow, std::string& error);
    // Plays a recording's frames, each with its recorded time: in the window (drawn, and paced to the
    // recorded times) until the last frame or until the window is closed, or with no window as fast as they
    // go. The window's own input, focus and size play no part. False when the window was closed first.
    bool RunReplay(ReplayPlayer& player, Window* window);

  private:
    Engine& engine_;
};

}  // namespace platform
