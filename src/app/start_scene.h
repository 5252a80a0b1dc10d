#pragma once

#include <string>

namespace platform {
class Engine;
}

namespace app {

// Enters the scene `gridlock play` starts in. The scenes built in code (the renderer's demo and its test
// fixture) are found first, then content/scenes/<name>.json through the scene manager.
// False with `error` saying why.
bool LoadStartScene(platform::Engine& engine, const std::string& name, std::string& error);

}  // namespace app
