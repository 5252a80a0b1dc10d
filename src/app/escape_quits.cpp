#include "app/escape_quits.h"

#include "platform/log/log.h"
#include "platform/render/window.h"

#include <SDL.h>

namespace app {

void QuitOnEscape(platform::Window& window) {
    window.AddEventListener([](const SDL_Event& e) {
        if (e.type != SDL_KEYDOWN || e.key.repeat || e.key.keysym.sym != SDLK_ESCAPE) return;
        platform::Log::Info("Escape pressed: quitting");
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
}

}  // namespace app
