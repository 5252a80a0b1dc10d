/*
 * Listens for key presses on the window and, on a switch key, works out the new mode, saves it and
 * then requests it from DisplaySettings. The engine is held by reference, so it must be alive
 * while the window delivers events.
 */
#include "app/fullscreen_key.h"

#include "core/window_settings.h"
#include "platform/log/log.h"
#include "platform/render/display_settings.h"
#include "platform/render/window.h"
#include "platform/scene/engine.h"

#include <SDL.h>

namespace app {
namespace {

bool IsSwitchKey(const SDL_KeyboardEvent& key) {
    // A held key repeats, which would flip the mode back and forth.
    if (key.repeat) return false;
    if (key.keysym.sym == SDLK_F11) return true;
    const bool enter = key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER;
    return enter && (key.keysym.mod & KMOD_ALT);
}

}  // namespace

void SwitchFullscreenOnKey(platform::Window& window, platform::Engine& engine) {
    window.AddEventListener([&engine](const SDL_Event& e) {
        if (e.type != SDL_KEYDOWN || !IsSwitchKey(e.key)) return;
        auto& display = engine.Service<platform::DisplaySettings>();
        // Only the mode of this copy changes, so the other wanted settings go into the request as
        // they were.
        platform::DisplayMode m = display.wanted();
        if (m.mode == platform::WindowMode::Windowed) {
            const platform::WindowMode saved = game::WindowSettings::Load().mode;
            m.mode = saved == platform::WindowMode::Fullscreen ? saved : platform::WindowMode::Borderless;
        } else {
            m.mode = platform::WindowMode::Windowed;
        }
        platform::Log::Info("{} pressed: {}", e.key.keysym.sym == SDLK_F11 ? "F11" : "Alt+Enter",
                            platform::WindowModeName(m.mode));
        game::WindowSettings::SaveMode(m.mode);
        display.Request(m);
    });
}

}  // namespace app
