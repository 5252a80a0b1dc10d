#include "platform/render/window.h"

#include "platform/log/log.h"
#include "platform/render/window_fit.h"

#include <SDL2/SDL.h>

#include <cstdlib>

namespace platform {

namespace {

bool Set(const char* variable) {
    const char* v = std::getenv(variable);
    return v && *v;
}

// A window's size as it can be shown on `display`: shrunk to the screen's usable area when it is larger.
void FitOnScreen(int display, int& width, int& height) {
    SDL_Rect usable{};
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return;
    const int askedWidth = width, askedHeight = height;
    FitWindowWithin(width, height, usable.w, usable.h);
    if (width != askedWidth || height != askedHeight) {
        Log::Info("a {}x{} window does not fit the screen's {}x{}: it opens at {}x{}", askedWidth,
                  askedHeight, usable.w, usable.h, width, height);
    }
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    // SDL falls back to its offscreen driver when there is no display, which would run an invisible game
    // forever: a window meant to be seen needs a real display.
    const bool forcedDriver = Set("SDL_VIDEODRIVER");
    if (!options.hidden && !forcedDriver && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
        error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set); use --headless to run without one";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display available (") + SDL_GetError() + ")";
        return nullptr;
    }
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!options.hidden && !forcedDriver && (driver == "offscreen" || driver == "dummy")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no display (only SDL's " + driver + " video driver is available); use --headless";
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // No depth buffer on the screen: the 3D view is drawn into the renderer's own target, and a screen
    // without one lets a software rasteriser scale that view up on its fast 8-bit path.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) {
        flags |= SDL_WINDOW_HIDDEN;
    } else {
        flags |= SDL_WINDOW_RESIZABLE;
        if (options.mode == WindowMode::Borderless) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // At creation SDL takes the window's size as the screen mode to switch to.
        if (options.mode == WindowMode::Fullscreen) flags |= SDL_WINDOW_FULLSCREEN;
    }
    int width = options.width, height = options.height;
    // A centred window opens on the first display.
    if (!options.hidden && options.mode == WindowMode::Windowed) FitOnScreen(0, width, height);
    std::unique_ptr<Window> w(new Window());
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height, flags);
    if (!w->window_) {
        error = std::string("could not open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;  // the destructor closes the window
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    w->vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync || !w->vsync_) SDL_GL_SetSwapInterval(0);
    w->ReadDrawableSize();
    return w;
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void Window::ReadDrawableSize() {
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    if (drawableWidth_ <= 0 || drawableHeight_ <= 0)
        SDL_GetWindowSize(window_, &drawableWidth_, &drawableHeight_);
}

Window::Changes Window::PollEvents() {
    Changes changes;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) changes.closeRequested = true;
        if (event.type == SDL_WINDOWEVENT) {
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    changes.closeRequested = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    changes.resized = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimised_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimised_ = false;
                    break;
                default:
                    break;
            }
        }
        for (const Listener& l : listeners_) l(event);
    }
    if (changes.resized) ReadDrawableSize();
    const bool paused = !focused_ || minimised_;
    if (paused != paused_) {
        paused_ = paused;
        changes.pauseChanged = true;
    }
    changes.paused = paused_;
    return changes;
}

void Window::Apply(const DisplayMode& wanted) {
    switch (wanted.mode) {
        case WindowMode::Windowed: {
            SDL_SetWindowFullscreen(window_, 0);
            SDL_SetWindowBordered(window_, SDL_TRUE);
            int width = wanted.width, height = wanted.height;
            FitOnScreen(SDL_GetWindowDisplayIndex(window_), width, height);
            SDL_SetWindowSize(window_, width, height);
            SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
            break;
        }
        case WindowMode::Borderless:
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
            break;
        case WindowMode::Fullscreen: {
            // The screen mode nearest the asked size (a display offers only some); leave fullscreen first, as
            // SDL changes the mode of a fullscreen window only when it enters fullscreen.
            SDL_SetWindowFullscreen(window_, 0);
            SDL_DisplayMode asked{};
            asked.w = wanted.width;
            asked.h = wanted.height;
            SDL_DisplayMode closest{};
            const int display = SDL_GetWindowDisplayIndex(window_);
            if (display >= 0 && SDL_GetClosestDisplayMode(display, &asked, &closest)) {
                SDL_SetWindowDisplayMode(window_, &closest);
            } else {
                SDL_SetWindowSize(window_, wanted.width, wanted.height);
            }
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN);
            break;
        }
    }
    vsync_ = wanted.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!vsync_) SDL_GL_SetSwapInterval(0);
    ReadDrawableSize();
}

void Window::DesktopSize(int& width, int& height) const {
    SDL_DisplayMode desktop{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetDesktopDisplayMode(display, &desktop) == 0) {
        width = desktop.w;
        height = desktop.h;
    } else {
        width = height = 0;
    }
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace platform
