#pragma once

namespace game {

// The scenes the game loads by name, spelled as in content/build.json.
namespace scene_names {
inline constexpr const char* kMainMenu = "Main Menu";
inline constexpr const char* kGameplay = "Gameplay";
}  // namespace scene_names

}  // namespace game
