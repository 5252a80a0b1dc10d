/*
 * Runs the engine frame by frame in one of three ways, each with its own source of time. In a
 * window, the measured time since the last frame is clamped and handed to the engine, the result
 * is swapped in, and a FramePacer says how long to sleep. A replay lets the player step the frames
 * and sleeps off what is left of each recorded frame time. A headless run steps a fixed time and
 * may save one frame as a PNG. Where a renderer is used, it is attached to the GL context before
 * its output size is set, and detached once the loop ends.
 */
#include "platform/render/game_loop.h"

#include "platform/log/log.h"
#include "platform/render/display_settings.h"
#include "platform/render/frame_pacer.h"
#include "platform/render/png_writer.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/replay/replay_player.h"
#include "platform/scene/engine.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace platform {

namespace {

// Says what the window shows whenever that changes (a mode switch, the player dragging its edge), so a log
// tells the size every frame from then on was drawn at.
void LogDrawableSize(const Window& window, int& loggedWidth, int& loggedHeight) {
    // The caller keeps the last logged size and starts it at 0x0, so the first call logs any real
    // size and later calls log only a difference.
    if (window.drawableWidth() == loggedWidth && window.drawableHeight() == loggedHeight) return;
    loggedWidth = window.drawableWidth();
    loggedHeight = window.drawableHeight();
    Log::Info("the window shows {}x{} pixels", loggedWidth, loggedHeight);
}

}  // namespace

int GameLoop::RunWindowed(Window& window) {
    Renderer& renderer = engine_.Service<Renderer>();
    if (!renderer.AttachGl()) return 1;
    // The engine and the renderer each keep a screen size, so both are told here and again at
    // every resize; telling only one would leave the layout and the output at different sizes.
    engine_.SetScreenSize(window.drawableWidth(), window.drawableHeight());
    renderer.SetWindowOutput(window.drawableWidth(), window.drawableHeight());
    int loggedWidth = 0, loggedHeight = 0;
    LogDrawableSize(window, loggedWidth, loggedHeight);
    DisplaySettings& display = engine_.Service<DisplaySettings>();
    int desktopWidth = 0, desktopHeight = 0;
    window.DesktopSize(desktopWidth, desktopHeight);
    display.AttachWindow(desktopWidth, desktopHeight);
    FramePacer pacer;
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    const auto seconds = [ticksPerSecond](Uint64 ticks) {
        return static_cast<double>(ticks) / ticksPerSecond;
    };
    Uint64 last = SDL_GetPerformanceCounter();
    // The frame rate since the window opened or its settings last changed, for the log at the end.
    Uint64 countedSince = last;
    long long framesCounted = 0;
    bool countedSinceChange = false;
    bool running = true;
    while (running) {
        bool applied = false;
        // A settings request is taken between frames, so the window never changes halfway through
        // one. The count restarts with it, because a rate averaged over two different caps would
        // describe neither.
        if (auto change = display.TakeRequest()) {
            window.Apply(*change);
            display.Applied(*change);
            applied = true;
            countedSince = SDL_GetPerformanceCounter();
            framesCounted = 0;
            countedSinceChange = true;
            Log::Info("window: {} {}x{}, frame-rate cap {}, vsync {}{}", WindowModeName(change->mode),
                      change->width, change->height, change->frameRateCap, change->vsync ? "on" : "off",
                      change->vsync && !window.vsyncOn() ? " (refused by the driver)" : "");
        }
        const Window::Changes changes = window.PollEvents();
        // Closing leaves before another frame is stepped or drawn, so that iteration is not
        // counted.
        if (changes.closeRequested) break;
        // A change of mode may resize the drawable before the server's resize event comes (or without one).
        if (changes.resized || applied) {
            engine_.SetScreenSize(window.drawableWidth(), window.drawableHeight());
            renderer.SetWindowOutput(window.drawableWidth(), window.drawableHeight());
            LogDrawableSize(window, loggedWidth, loggedHeight);
        }
        if (changes.pauseChanged) engine_.SetApplicationPaused(changes.paused);
        const Uint64 now = SDL_GetPerformanceCounter();
        // After a stall of 2.5 s the engine is given 0.1 s: game time falls behind the clock
        // rather than jumping. The full time still moves into `last`, so the dropped part is not
        // handed out later.
        const double dt = std::clamp(seconds(now - last), 0.0, kMaxFrameTime);
        last = now;
        engine_.Frame(dt);
        window.Swap();
        ++framesCounted;
        // Asked anew each frame, since the cap, the driver's answer on vsync and the minimised
        // state can all change while the loop runs.
        const double period = FramePacer::Period(display.current().frameRateCap, display.current().vsync,
                                                 window.vsyncOn(), window.minimised());
        // The clock is read again here because the wait must leave out the time spent on the frame
        // and the swap. With a cap of 50 the period is 0.02 s: a first frame that starts at 10.000
        // and ends at 10.005 waits 0.015 s, until 10.020.
        const double wait =
            pacer.WaitBeforeNextFrame(seconds(now), seconds(SDL_GetPerformanceCounter()), period);
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    // The time includes the pacing sleeps, so this is the rate the player saw: 300 frames in 5 s
    // give 60.0. The check below avoids dividing by zero.
    const double counted = seconds(SDL_GetPerformanceCounter() - countedSince);
    if (counted > 0) {
        Log::Info("the window drew {} frames in {:.2f} s since {}: {:.1f} per second", framesCounted, counted,
                  countedSinceChange ? "its settings last changed" : "it opened",
                  static_cast<double>(framesCounted) / counted);
    }
    renderer.DetachGl();
    return 0;
}

bool GameLoop::RunReplay(ReplayPlayer& player, Window* window) {
    if (!window) {
        // PlayFrame's result ends this loop; nothing is drawn or slept for.
        while (player.PlayFrame()) {
        }
        return true;
    }
    Renderer& renderer = engine_.Service<Renderer>();
    if (!renderer.AttachGl()) return false;
    renderer.SetWindowOutput(window->drawableWidth(), window->drawableHeight());
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    bool finished = true;
    while (!player.done()) {
        const Window::Changes changes = window->PollEvents();
        if (changes.closeRequested) {
            finished = false;
            break;
        }
        // Only the output follows the window. The engine's screen size is left alone, since the
        // recorded run must not depend on the size of this window.
        if (changes.resized) renderer.SetWindowOutput(window->drawableWidth(), window->drawableHeight());
        const Uint64 start = SDL_GetPerformanceCounter();
        // Asked before PlayFrame, so that it is the time of the frame about to be played.
        const double dt = player.nextFrameTime();
        player.PlayFrame();
        window->Swap();
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / ticksPerSecond;
        // Whole milliseconds, rounded down: 0.02 s less 0.0055 s spent sleeps 14 ms. The test also
        // keeps a negative rest from becoming a huge unsigned delay; a late frame is not made up
        // for by later ones.
        if (spent < dt) SDL_Delay(static_cast<Uint32>((dt - spent) * 1000));
    }
    renderer.DetachGl();
    return finished;
}

int GameLoop::RunHeadless(const HeadlessRun& run, Window* hiddenWindow, std::string& error) {
    Renderer* renderer = nullptr;
    // Frames count from 1, so -1 never matches in the loop below. With 10 frames, a
    // screenshotFrame of 0 gives frame 10 and 4 gives frame 4.
    const int shotFrame =
        run.screenshot.empty() ? -1 : (run.screenshotFrame > 0 ? run.screenshotFrame : run.frames);
    if (!run.screenshot.empty()) {
        if (!hiddenWindow) {
            error = "a screenshot needs an OpenGL context";
            return 1;
        }
        if (shotFrame > run.frames) {
            error = "--at-frame " + std::to_string(shotFrame) + " is after the last frame " +
                    std::to_string(run.frames);
            return 2;
        }
        renderer = &engine_.Service<Renderer>();
        // The target takes the engine's screen size, so the hidden window's own size does not
        // affect the picture.
        if (!renderer->AttachGl() ||
            !renderer->SetOffscreenOutput(engine_.screenWidth(), engine_.screenHeight())) {
            error = "the renderer could not start on this GL context";
            return 1;
        }
    }
    int status = 0;
    for (int frame = 1; frame <= run.frames; ++frame) {
        // Events are drained to keep the hidden window responsive, but the result is dropped: a
        // close request does not shorten the run.
        if (hiddenWindow) hiddenWindow->PollEvents();
        engine_.Frame(run.frameTime);
        // The pixels are read straight after the chosen frame, before the next one draws over
        // them. A failure only sets the status, and the remaining frames still run. `renderer` is
        // set here, because a frame can match only when a screenshot was asked for.
        if (frame == shotFrame) {
            std::vector<unsigned char> rgb;
            int w = 0, h = 0;
            if (!renderer->ReadPixels(rgb, w, h)) {
                error = "could not read the rendered frame back";
                status = 1;
            } else if (!WritePng(run.screenshot, rgb, w, h, error)) {
                status = 1;
            } else {
                Log::Info("screenshot of frame {} written to {}", frame, run.screenshot);
            }
        }
    }
    if (renderer) renderer->DetachGl();
    return status;
}

}  // namespace platform
