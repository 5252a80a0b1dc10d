#pragma once

namespace platform {
class Engine;
class Window;
}  // namespace platform

namespace app {

// Escape in a window closes the game the way closing the window does (the loop ends, the engine shuts down
// and the saved progress is committed), so a player in a fullscreen window always has a way out, except in a
// scene with a pause menu: there Escape reaches the game as a key and opens or closes the menu, whose Home
// leads back to the menu scene where Escape quits.
void QuitOnEscape(platform::Window& window, platform::Engine& engine);

}  // namespace app
