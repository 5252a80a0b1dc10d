#pragma once

namespace game {

// The object tags the game's code tests.
namespace tag_names {
inline constexpr const char* kNPC = "NPC";  // every collision shape of a character's ragdoll
inline constexpr const char* kPlayer =
    "Player";  // the player's own shapes, and a car's entry volume while driven
inline constexpr const char* kUntagged = "Untagged";           // a car's entry volume while nobody drives it
inline constexpr const char* kDestination = "Destination";     // a mission's destination marker volume
inline constexpr const char* kCash = "Cash";                   // a cash pickup's trigger
inline constexpr const char* kObjectCuller = "Object Culler";  // the culling volume that follows the player
inline constexpr const char* kCarToReturn = "CarToReturn";     // the car a delivery mission wants brought in
}  // namespace tag_names

}  // namespace game
