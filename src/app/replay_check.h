#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace platform {
class Engine;
}

namespace app {

// The state a recording's end line keeps, and a replay compares with at its end: the game time and frame,
// the position and health of the player and of every character, and a digest of where every object in the
// game stands (name, active switch, world position and rotation, bit for bit), so that any difference shows.
class ReplayCheck {
  public:
    static nlohmann::json Take(platform::Engine& engine);
    // Empty when the two agree; else one line per difference, the player and characters named.
    static std::vector<std::string> Compare(const nlohmann::json& recorded, const nlohmann::json& replayed);
};

}  // namespace app
