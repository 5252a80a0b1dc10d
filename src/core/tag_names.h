#pragma once

namespace game {

// The object tags the game's code tests.
namespace tag_names {
inline constexpr const char* kNPC = "NPC";  // every collision shape of a character's ragdoll
}  // namespace tag_names

}  // namespace game
