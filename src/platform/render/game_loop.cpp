#include "platform/render/game_loop.h"

#include "platform/log/log.h"
#include "platform/render/png_writer.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/replay/replay_player.h"
#include "platform/scene/engine.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace platform {

int GameLoop::RunWindowed(Window& window) {
    Renderer& renderer = engine_.Service<Renderer>();
    if (!renderer.AttachGl()) return 1;
    engine_.SetScreenSize(window.drawableWidth(), window.drawableHeight());
    renderer.SetWindowOutput(window.drawableWidth(), window.drawableHeight());
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    bool running = true;
    while (running) {
        const Window::Changes changes = window.PollEvents();
        if (changes.closeRequested) break;
        if (changes.resized) {
            engine_.SetScreenSize(window.drawableWidth(), window.drawableHeight());
            renderer.SetWindowOutput(window.drawableWidth(), window.drawableHeight());
        }
        if (changes.pauseChanged) engine_.SetApplicationPaused(changes.paused);
        const Uint64 now = SDL_GetPerformanceCounter();
        const double dt = std::clamp(static_cast<double>(now - last) / ticksPerSecond, 0.0, kMaxFrameTime);
        last = now;
        engine_.Frame(dt);
        window.Swap();
        // Without vsync (some X servers) or while minimised nothing paces the loop: hold it near 60 Hz.
        if (!window.vsyncOn() || window.minimised()) {
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticksPerSecond;
            if (spent < 1.0 / 60) SDL_Delay(static_cast<Uint32>((1.0 / 60 - spent) * 1000));
        }
    }
    renderer.DetachGl();
    return 0;
}

bool GameLoop::RunReplay(ReplayPlayer& player, Window* window) {
    if (!window) {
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
        if (changes.resized) renderer.SetWindowOutput(window->drawableWidth(), window->drawableHeight());
        const Uint64 start = SDL_GetPerformanceCounter();
        const double dt = player.nextFrameTime();
        player.PlayFrame();
        window->Swap();
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / ticksPerSecond;
        if (spent < dt) SDL_Delay(static_cast<Uint32>((dt - spent) * 1000));
    }
    renderer.DetachGl();
    return finished;
}

int GameLoop::RunHeadless(const HeadlessRun& run, Window* hiddenWindow, std::string& error) {
    Renderer* renderer = nullptr;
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
        if (!renderer->AttachGl() ||
            !renderer->SetOffscreenOutput(engine_.screenWidth(), engine_.screenHeight())) {
            error = "the renderer could not start on this GL context";
            return 1;
        }
    }
    int status = 0;
    for (int frame = 1; frame <= run.frames; ++frame) {
        if (hiddenWindow) hiddenWindow->PollEvents();
        engine_.Frame(run.frameTime);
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
