#pragma once

namespace platform {
class Window;
}

namespace app {

// Escape in a window closes the game the way closing the window does (the loop ends, the engine shuts down
// and the saved progress is committed), so a player in a fullscreen window always has a way out. When the
// pause menu comes, Escape opens it instead and this goes.
void QuitOnEscape(platform::Window& window);

}  // namespace app
