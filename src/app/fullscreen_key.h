#pragma once

namespace platform {
class Engine;
class Window;
}  // namespace platform

namespace app {

// F11 (or Alt+Enter) in a window switches between a window and the whole screen, as desktop games do: from
// a window to the kind of fullscreen the player saved on the DISPLAY tab (borderless unless it was the
// exclusive mode), and back to a window of the run's size. The switch is saved like a press on the tab.
void SwitchFullscreenOnKey(platform::Window& window, platform::Engine& engine);

}  // namespace app
