/*
 * Turns a fresh Escape press into a queued SDL_QUIT, unless the engine holds a PauseController at
 * that moment; the listener refers to the engine, which must be alive whenever the window delivers
 * events.
 */
#include "app/escape_quits.h"

#include "platform/log/log.h"
#include "platform/render/window.h"
#include "platform/scene/engine.h"
#include "ui/pause_controller.h"

#include <SDL.h>

namespace app {

void QuitOnEscape(platform::Window& window, platform::Engine& engine) {
    window.AddEventListener([&engine](const SDL_Event& e) {
        if (e.type != SDL_KEYDOWN || e.key.repeat || e.key.keysym.sym != SDLK_ESCAPE) return;
        if (engine.FindObjectOfType<game::PauseController>()) return;
        platform::Log::Info("Escape pressed: quitting");
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
}

}  // namespace app
